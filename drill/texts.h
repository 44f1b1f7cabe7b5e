// The drill's screen texts, stored as code page 866 bytes.
#pragma once

#include "streams/shortstring.h"

// "Ведите количество примеров "
inline constexpr ShortString kPromptCount = make_shortstring(
    "\x82\xA5\xA4\xA8\xE2\xA5 \xAA\xAE\xAB\xA8\xE7\xA5\xE1\xE2\xA2\xAE \xAF\xE0\xA8\xAC\xA5\xE0"
    "\xAE\xA2 ");
// "Ответь и нажми Enter для нового примера"
inline constexpr ShortString kInstruction = make_shortstring(
    "\x8E\xE2\xA2\xA5\xE2\xEC \xA8 \xAD\xA0\xA6\xAC\xA8 Enter \xA4\xAB\xEF \xAD\xAE\xA2\xAE\xA3"
    "\xAE \xAF\xE0\xA8\xAC\xA5\xE0\xA0");
// "Чему равно"
inline constexpr ShortString kQuestion = make_shortstring("\x97\xA5\xAC\xE3 \xE0\xA0\xA2\xAD\xAE");
// "Молодец"
inline constexpr ShortString kRight = make_shortstring("\x8C\xAE\xAB\xAE\xA4\xA5\xE6");
// "Ошибка"
inline constexpr ShortString kWrong = make_shortstring("\x8E\xE8\xA8\xA1\xAA\xA0");
// "Количество ошибок"
inline constexpr ShortString kMistakes =
    make_shortstring("\x8A\xAE\xAB\xA8\xE7\xA5\xE1\xE2\xA2\xAE \xAE\xE8\xA8\xA1\xAE\xAA");
// "Ваша оценка 5"
inline constexpr ShortString kGrade5 =
    make_shortstring("\x82\xA0\xE8\xA0 \xAE\xE6\xA5\xAD\xAA\xA0 5");
// "Ваша оценка 4"
inline constexpr ShortString kGrade4 =
    make_shortstring("\x82\xA0\xE8\xA0 \xAE\xE6\xA5\xAD\xAA\xA0 4");
// "Ваша оценка 3"
inline constexpr ShortString kGrade3 =
    make_shortstring("\x82\xA0\xE8\xA0 \xAE\xE6\xA5\xAD\xAA\xA0 3");
// "Ваша оценка 2"
inline constexpr ShortString kGrade2 =
    make_shortstring("\x82\xA0\xE8\xA0 \xAE\xE6\xA5\xAD\xAA\xA0 2");
