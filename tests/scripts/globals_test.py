#!/usr/bin/env python3
"""scripts/globals on a small tree of its own: what counts as a mutable global and in which
group, and the check that refuses a new `extern` one outside the allowed list."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write



HEADER = """#pragma once
#include <functional>
#include "support/seam.h"
class TForm;
struct TFormNeighbours {
  TSeam<void()> Show;
};
struct TCallTable {
  // Only calls.
  std::function<int(int)> Count;
  TSeam<void()> Clear;
};
extern TForm* Form;
extern TFormNeighbours FormNeighbours;
extern TCallTable Calls;
extern const int kLimit;
extern int Waiting;
"""

SOURCE = """#include "feature/Form.h"
TForm* Form = nullptr;
TFormNeighbours FormNeighbours;
TCallTable Calls;
const int kLimit = 3;
constexpr int kSize = 4, kOther = 5;
const char* Title = "t";
char* const Fixed = nullptr;
int Waiting = 0;
namespace {
int hidden = 0;
}  // namespace
static double Stamp = 0;
int Counter() {
  static int calls = 0;
  static const int once = 1;
  int plain = once;
  return ++calls + plain;
}
"""

ALLOWED = """# A comment.
[instances]
Form

[waiting]
Waiting
"""


class Globals(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "src/feature/Form.h", HEADER)
        write(self.root, "src/feature/Form.cpp", SOURCE)
        write(self.root, "scripts/globals-allowed", ALLOWED)

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *args):
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "globals"), "--root",
                               self.root, *args], capture_output=True, text=True)

    def test_each_mutable_global_is_listed_in_its_group(self):
        run = self.run_script("--list")
        self.assertEqual(run.returncode, 0, run.stderr)
        listed = {line.split(": ", 1)[1]: line.split()[0] for line in run.stdout.splitlines()}
        self.assertEqual(listed, {
            "Form": "instance",
            "FormNeighbours": "seam",
            "Calls": "seam",
            "Title": "state",  # a pointer to constant text can still be pointed elsewhere
            "Waiting": "state",
            "hidden": "state",
            "Stamp": "state",
            "calls in Counter": "local",
        })

    def test_the_counts_give_each_group_and_the_whole(self):
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("mutable globals: 7 (4 state, 2 seams, 1 instances); "
                      "function-local statics: 1", run.stdout)

    def test_the_check_passes_instances_seams_constants_and_waiting_names(self):
        run = self.run_script("--check")
        self.assertEqual((run.returncode, run.stderr), (0, ""))

    def test_the_check_names_a_new_extern_global_with_its_line(self):
        cases = [
            ("extern int Loose;\n", "Loose"),
            ("extern std::vector<int> Names;\n", "Names"),
            ("extern const char* Caption;\n", "Caption"),
        ]
        for line, name in cases:
            with self.subTest(line=line):
                write(self.root, "src/feature/More.h", "#pragma once\n" + line)
                run = self.run_script("--check")
                self.assertEqual(run.returncode, 1)
                self.assertIn(f"src/feature/More.h:2: extern mutable global {name}:", run.stderr)

    def test_a_tree_without_an_allowed_list_refuses_every_loose_extern(self):
        os.remove(os.path.join(self.root, "scripts/globals-allowed"))
        run = self.run_script("--check")
        self.assertEqual(run.returncode, 1)
        named = sorted(line.split("extern mutable global ")[1].split(":")[0]
                       for line in run.stderr.splitlines())
        self.assertEqual(named, ["Form", "Waiting"])

    def test_registries_and_described_values_have_groups_of_their_own(self):
        write(self.root, "src/feature/Steps.h", "#pragma once\n"
              "extern int FlowList;\nextern unsigned short Width;\nextern int Loose;\n")
        write(self.root, "src/feature/Steps.cpp", "#include \"feature/Steps.h\"\n"
              "int FlowList = 0;\nunsigned short Width = 800;\nint Loose = 0;\n")
        write(self.root, "scripts/globals-allowed",
              ALLOWED + "[registries]\nFlowList\n\n[described]\nWidth\n")
        listed = self.run_script("--list")
        groups = {line.split(": ", 1)[1]: line.split()[0] for line in listed.stdout.splitlines()}
        self.assertEqual((groups["FlowList"], groups["Width"], groups["Loose"]),
                         ("registry", "described", "state"))
        counts = self.run_script()
        self.assertIn("mutable globals: 10 (5 state, 2 seams, 1 registries, 1 described, "
                      "1 instances)", counts.stdout)
        check = self.run_script("--check")
        self.assertEqual(check.returncode, 1)
        self.assertEqual([line.split("extern mutable global ")[1].split(":")[0]
                          for line in check.stderr.splitlines()], ["Loose"])

    def test_the_seam_structs_are_listed_with_their_types_but_not_single_calls(self):
        write(self.root, "src/feature/Call.h", "#pragma once\n#include <functional>\n"
              "using TDrawer = std::function<bool(int)>;\nextern TDrawer Drawer;\n")
        write(self.root, "src/feature/Call.cpp", "#include \"feature/Call.h\"\n"
              "TDrawer Drawer;\n")
        run = self.run_script("--seam-structs")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            "TFormNeighbours FormNeighbours src/feature/Form.cpp:3",
            "TCallTable Calls src/feature/Form.cpp:4",
        ])

    def test_an_unknown_section_is_refused(self):
        write(self.root, "scripts/globals-allowed", ALLOWED + "[elsewhere]\nStamp\n")
        run = self.run_script("--check")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("unknown section [elsewhere]", run.stderr)


if __name__ == "__main__":
    unittest.main()
