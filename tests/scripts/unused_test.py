#!/usr/bin/env python3
"""scripts/unused on a small tree: which functions count as used, which callers count, and
what it leaves out (constructors, overrides, operators, entry points)."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write

HEADER = """\
#pragma once
namespace lib {
int Called(int x);
int NeverCalled(int x);
int OnlyByTests();
int OnlyByTool();
void TakenByAddress();
class TBox {
 public:
  TBox();
  ~TBox();
  virtual void Draw();
  int Width() const { return 1; }
  int Height() const { return 2; }
  bool operator==(const TBox&) const = default;
  void Declared();
};
class TRedBox : public TBox {
 public:
  void Draw() override;
};
}  // namespace lib
"""

SOURCE = """\
#include "lib/box.h"
namespace lib {
namespace {
int Helper() { return 3; }
int LonelyHelper() { return 4; }
}  // namespace
int Called(int x) { return x + Helper(); }
// NeverCalled(1) in a comment is no call.
int NeverCalled(int x) { return x; }
int OnlyByTests() { return 5; }
int OnlyByTool() { return 6; }
void TakenByAddress() {}
TBox::TBox() = default;
TBox::~TBox() = default;
void TBox::Draw() {}
void TBox::Declared() {}
void TRedBox::Draw() {}
const char* kText = "Height() in a string is no call";
void (*kPointer)() = &TakenByAddress;
constexpr bool Checked() { return true; }
static_assert(Checked());
int Use() { TBox b; b.Draw(); return Called(b.Width()); }
}  // namespace lib
int main() { return lib::Use(); }
"""



class UnusedListing(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "src/lib/box.h", HEADER)
        write(self.root, "src/lib/box.cpp", SOURCE)
        write(self.root, "tests/lib/box_test.cpp", "int t = lib::OnlyByTests();\n")
        write(self.root, "tools/writer/main.cpp", "int w = lib::OnlyByTool();\n")

    def tearDown(self):
        self.folder.cleanup()

    def listing(self, *args):
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "unused"), "--root",
                              self.root, *args], capture_output=True, text=True)
        lines = run.stdout.splitlines()
        self.assertTrue(lines and lines[-1].startswith("unused: "), run.stdout + run.stderr)
        return run.returncode, [line.split(": ", 1)[1] for line in lines[:-1]], lines

    def test_lists_what_no_caller_uses_with_tests_as_callers(self):
        code, names, lines = self.listing()
        self.assertEqual(["lib::LonelyHelper", "lib::NeverCalled", "lib::TBox::Declared",
                          "lib::TBox::Height"], sorted(names))
        self.assertEqual(1, code)
        self.assertEqual("unused: 4 function(s)", lines[-1])

    def test_each_function_is_listed_once_at_its_definition(self):
        _, _, lines = self.listing()
        self.assertIn("src/lib/box.cpp:9: lib::NeverCalled", lines)
        self.assertIn("src/lib/box.cpp:16: lib::TBox::Declared", lines)
        # Defined in its class: the header's line.
        self.assertIn("src/lib/box.h:14: lib::TBox::Height", lines)

    def test_without_tests_lists_what_only_tests_call(self):
        _, names, _ = self.listing("--without-tests")
        self.assertIn("lib::OnlyByTests", names)
        self.assertNotIn("lib::OnlyByTool", names)  # tools/ are callers
        _, only, _ = self.listing("--tests-only")
        self.assertEqual(["lib::OnlyByTests"], only)

    def test_count_and_a_clean_tree(self):
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "unused"), "--root",
                              self.root, "--count"], capture_output=True, text=True)
        self.assertEqual("4", run.stdout.strip())
        write(self.root, "src/lib/box.cpp", SOURCE.replace(
            "int main() {", "int main() { lib::NeverCalled(0); lib::TBox().Declared();\n"
            "  (void)lib::TBox().Height(); (void)lib::LonelyHelper;"))
        # LonelyHelper sits in an anonymous namespace of the file: the use above is outside
        # it, but the listing goes by name, so it counts.
        code, names, _ = self.listing()
        self.assertEqual([], names)
        self.assertEqual(0, code)

    def test_bad_arguments(self):
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "unused"), "--root",
                              self.root, "--tests-only", "--without-tests"],
                             capture_output=True, text=True)
        self.assertEqual(2, run.returncode)


if __name__ == "__main__":
    unittest.main()
