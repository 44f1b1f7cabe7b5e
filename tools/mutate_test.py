#!/usr/bin/env python3
"""The mutation tool's own tests: what its scanner takes for code, and which
mutants it plants in a line. Run by tools/test-all; takes well under a
second and builds nothing.

  python3 tools/mutate_test.py
"""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "mutate")


def load_tool():
    loader = importlib.machinery.SourceFileLoader("mutate", TOOL)
    module_info = importlib.util.spec_from_loader("mutate", loader)
    module = importlib.util.module_from_spec(module_info)
    loader.exec_module(module)
    return module


mutate = load_tool()


def changes(text):
    """The mutants of a text as (line number, change, the line planted)."""
    lines = text.splitlines()
    found = []
    for number, change, _, new_text in mutate.text_mutants(text):
        found.append((number, change, new_text.splitlines()[number - 1].strip()))
        # Every mutant changes its own line and no other.
        others = [k for k, (a, b) in enumerate(zip(lines, new_text.splitlines())) if a != b]
        assert others == [number - 1], (change, others)
    return found


class CodeMask(unittest.TestCase):
    """What the scanner leaves as code: comments and the insides of literals
    are blanked, column for column and newline for newline."""

    CASES = [
        # (source, the code the scanner sees)
        ("int a = 9'999'999;", "int a = 9'999'999;"),
        ("x = 0xFF'FF + 1'0;", "x = 0xFF'FF + 1'0;"),
        ("c = 'x';", "c = ' ';"),
        ("c = '\\'';", "c = '  ';"),
        ("c = L'x' + u8'a' + U'1' + u'2';", "c = L' ' + u8' ' + U' ' + u' ';"),
        ("s = u8\"a < b\";", "s = u8\"     \";"),
        ("s = L\"1 == 2\" + 3;", "s = L\"      \" + 3;"),
        ("s = \"a \\\" 1\";", "s = \"      \";"),
        ("s = \"'\" + 1;", "s = \" \" + 1;"),
        ("c = '\"' + 1;", "c = ' ' + 1;"),
        ("r = R\"(a == \"1\")\";", "r = " + " " * 13 + ";"),
        ("r = u8R\"x(a \")\" 1)x\";", "r = u8" + " " * 14 + ";"),
        ("r = LR\"(1 < 2)\" + uR\"(3)\" + UR\"(4)\";", "r = L           + u       + U      ;"),
        ("r = R\"(a\n1 < 2\n)\"; x = 3;", "r =     \n     \n  ; x = 3;"),
        # A name ending in R before a string is no raw string: the string
        # ends at its next quote.
        ("BAR\"(1\" 2", "BAR\"  \" 2"),
        ("x = 1;  // 2 < 3", "x = 1;          "),
        ("x /* 1 == 2 */ = 3;", "x              = 3;"),
        ("/* 1\n< 2 */ y = 4;", "    \n       y = 4;"),
        ("s = \"//\" + 1;  // 2", "s = \"  \" + 1;      "),
        ("s = \"/*\"; t = 1;  /* 2 */", "s = \"  \"; t = 1;         "),
    ]

    def test_table(self):
        for source, code in self.CASES:
            with self.subTest(source=source):
                masked = mutate.code_mask(source)
                self.assertEqual(masked, code)
                self.assertEqual(len(masked), len(source))


class ShiftedLiteral(unittest.TestCase):
    """A constant one off is written in its own base and grouping."""

    CASES = [
        # (literal, delta, written)
        ("64", 1, "65"),
        ("0", 1, "1"),
        ("9", 1, "10"),
        ("9'999'999", 1, "10'000'000"),
        ("9'999'999", -1, "9'999'998"),
        ("1'000", -1, "999"),
        ("999'999", 1, "1'000'000"),
        ("1'0000", 1, "1'0001"),
        ("0x2", 1, "0x3"),
        ("0xFF", 1, "0x100"),
        ("0xff", 1, "0x100"),
        ("0xfe", 1, "0xff"),
        ("0XFF'FF", 1, "0X1'00'00"),
        ("0xFFFF'FFFF", 1, "0x1'0000'0000"),
        ("0432", 1, "0433"),
        ("077", 1, "0100"),
        ("01036", -1, "01035"),
    ]

    def test_table(self):
        for literal, delta, written in self.CASES:
            with self.subTest(literal=literal, delta=delta):
                self.assertEqual(mutate.shifted_literal(literal, delta), written)


class Mutants(unittest.TestCase):
    """The mutants planted in small texts: what is found, and what is not."""

    CASES = [
        # (text, [(line, change, the line planted)])
        ("constexpr int kMax = 9'999'999;\n",
         [(1, "'9'999'999' -> '10'000'000'", "constexpr int kMax = 10'000'000;")]),
        ("constexpr unsigned kMask = 0xFF'FFu;\n",
         [(1, "'0xFF'FF' -> '0x1'00'00'", "constexpr unsigned kMask = 0x1'00'00u;")]),
        ("constexpr int kMagic = 0432;\n",
         [(1, "'0432' -> '0433'", "constexpr int kMagic = 0433;")]),
        # Numbers inside literals and comments are left alone; the one in
        # code is found once.
        ("const char* s = u8\"1 < 2\";  // 3 == 4\n", []),
        ("char c = L'1';\n", []),
        ("auto r = u8R\"x(1 == \")\" 2)x\" + 3;\n",
         [(1, "'3' -> '4'", "auto r = u8R\"x(1 == \")\" 2)x\" + 4;")]),
        ("auto r = R\"(\n1 < 2\n)\";\nx = 5;\n",
         [(4, "'5' -> '6'", "x = 6;"), (4, "statement dropped", ";")]),
        ("if (a == 'x') b = 1'000;\n",
         [(1, "'==' -> '!='", "if (a != 'x') b = 1'000;"),
          (1, "'1'000' -> '1'001'", "if (a == 'x') b = 1'001;"),
          (1, "if negated", "if (!(a == 'x')) b = 1'000;")]),
        ("f(x);  // g(1 < 2);\n", [(1, "statement dropped", ";")]),
        ("/* x = 1;\n   y = 2; */\n", []),
        ("#define K 1\n", []),
        ("x = a < b;\nx = a < b;\n",
         [(1, "'<' -> '<='", "x = a <= b;"), (1, "statement dropped", ";"),
          (2, "'<' -> '<=' (copy 2)", "x = a <= b;"), (2, "statement dropped (copy 2)", ";")]),
        ("x = 1.5 + 2e3 + 7;\n",
         [(1, "'7' -> '8'", "x = 1.5 + 2e3 + 8;"), (1, "statement dropped", ";")]),
    ]

    def test_table(self):
        for text, wanted in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(changes(text), wanted)


class ClosedPipe(unittest.TestCase):
    """A reader that stops early (tools/mutate --list | head) ends the
    listing quietly, with no traceback."""

    def test_list_into_a_closed_pipe(self):
        with tempfile.TemporaryDirectory() as folder:
            # Far more than a pipe holds, so that the tool is still writing
            # when the reader has gone.
            source = os.path.join(folder, "many.cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write("".join(f"x = {k};\n" for k in range(2000)))
            tool = subprocess.Popen([sys.executable, TOOL, "--list", source],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            first = tool.stdout.readline()
            tool.stdout.close()
            errors = tool.stderr.read().decode()
            tool.stderr.close()
            status = tool.wait()
        self.assertIn(b"many.cpp:1: '0' -> '1': x = 0;", first)
        self.assertEqual(errors, "")
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
