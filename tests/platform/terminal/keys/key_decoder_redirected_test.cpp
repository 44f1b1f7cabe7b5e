/*
 * Checks how bytes from redirected input turn into console key records, one key to a byte except
 * at line ends. The decoder fills a span it is handed and reports how many bytes it took and how
 * many records it wrote. It remembers a trailing CR from one call to the next, so a test of split
 * input must reuse one decoder.
 */
#include <array>
#include <string_view>

#include "platform/common/redirected_keys.h"
#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

using platform::RedirectedKeyDecoder;

std::vector<Rec> decode_redirected(RedirectedKeyDecoder& decoder, std::string_view s) {
  std::array<InputRecord, 64> out{};
  const RedirectedKeyDecoder::Result result = decoder.decode(bytes_of(s), out);
  // The 64 slots hold 32 keys at two records each; a longer input would stop early and fail here.
  EXPECT_EQ(result.bytes, s.size());
  std::vector<Rec> recs;
  for (std::size_t i = 0; i < result.records; ++i) recs.push_back(to_rec(out[i]));
  return recs;
}

std::vector<Rec> decode_redirected(std::string_view s) {
  RedirectedKeyDecoder decoder;
  return decode_redirected(decoder, s);
}

const std::vector<Rec> kEnterKey = tap(13, 28, 13);

TEST(RedirectedKeyDecoder, EachByteIsOneKeyAndLineEndsAreEnter) {
  EXPECT_EQ(decode_redirected("12\r\n"), tap(49, 2, '1') + tap(50, 3, '2') + kEnterKey);
  EXPECT_EQ(decode_redirected("a\nb"), tap(65, 30, 'a') + kEnterKey + tap(66, 48, 'b'));
  // Three Enters: a lone CR, the CR LF pair, a lone LF.
  EXPECT_EQ(decode_redirected("\r\r\n\n"), kEnterKey + kEnterKey + kEnterKey);
  // Nothing else is special: an escape sequence is three keys, 866 bytes pass.
  EXPECT_EQ(decode_redirected("\x1b[A"),
            tap(27, 1, 27) + tap(219, 26, '[') + tap(65, 30, 'A', kShift));
  EXPECT_EQ(decode_redirected("\x86\x7f\x08"), tap(0, 0, 0x86) + tap(0, 0, 0x7F) + tap(8, 14, 8));
}

TEST(RedirectedKeyDecoder, CrLfSplitBetweenReadsIsOneEnter) {
  RedirectedKeyDecoder decoder;
  EXPECT_EQ(decode_redirected(decoder, "7\r"), tap(55, 8, '7') + kEnterKey);
  EXPECT_EQ(decode_redirected(decoder, "\n8"), tap(56, 9, '8'));
}

TEST(RedirectedKeyDecoder, StopsWhenTheOutputIsFull) {
  RedirectedKeyDecoder decoder;
  std::array<InputRecord, 5> out{};
  const RedirectedKeyDecoder::Result result = decoder.decode(bytes_of("abc"), out);
  // Two keys fill four of the five slots. The last stays empty because a press is not written
  // without its release, and c is left untaken.
  EXPECT_EQ(result.bytes, 2u);
  EXPECT_EQ(result.records, 4u);
  EXPECT_EQ(to_rec(out[2]), (Rec{true, 66, 48, 'b', 0}));
}

}  // namespace
}  // namespace key_decoder_test
