#!/usr/bin/env python3
"""scripts/game-ids on a small tree of its own: an id with two names, a literal id where a
name exists, and the allowed list that only shrinks."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write

NAMES = """#pragma once
#include <cstdint>
inline constexpr uint16_t kArenaScene = 10991;
inline constexpr uint16_t kTentItem = 36002;
inline constexpr uint16_t kPlainAttackSkill = 10001;
class TForm {
 public:
  static constexpr uint8_t kTargetMouseMode = 20;
};
"""

USER = """#include "world/Names.h"
namespace {
constexpr int32_t kWaitMs = 10991;            // a time, no id
constexpr uint16_t kOneCellItem = 10001;      // an item: another kind than the skill 10001
constexpr uint32_t kLightColour = 0xFFFFFF;
}  // namespace
bool InArena(uint16_t scene) { return scene == kArenaScene; }
"""


class GameIds(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "src/world/Names.h", NAMES)
        write(self.root, "src/feature/Use.cpp", USER)

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *args):
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "game-ids"), "--root",
                               self.root, *args], capture_output=True, text=True)

    def add(self, path, text):
        write(self.root, path, text)

    def test_one_name_per_id_passes(self):
        run = self.run_script("--check")
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        counts = self.run_script()
        self.assertIn("ids with two or more names: 0", counts.stdout)

    def test_a_second_name_fails_whether_its_name_says_the_kind_or_not(self):
        cases = [
            ("constexpr uint16_t kWideReachScene = 10991;\n", "the scene 10991 has 2 names"),
            ("constexpr uint16_t kTent = 36002;\n", "the item 36002 has 2 names"),
            ("static constexpr uint16_t kArenaScene = 10991;\n", "the scene 10991 has 2 names"),
            ("constexpr uint16_t kGuard = 10001, kPlainAttack = 10001;\n",
             "the skill 10001 has 3 names"),
            ("constexpr uint8_t kInviteCursorMouseMode = 20;\n",
             "the mouse mode 20 has 2 names"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                self.add("src/other/More.cpp", line)
                run = self.run_script("--check")
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)
                self.assertIn("src/other/More.cpp:1", run.stderr)

    def test_numbers_that_are_no_ids_pass(self):
        self.add("src/other/More.cpp", "constexpr int32_t kNoticeMs = 36002;\n"
                 "constexpr uint16_t kPanelColour = 10991;\n"
                 "constexpr uint16_t kNoItem = 65535, kNoItemIcon = 65535;\n")
        run = self.run_script("--check")
        self.assertEqual((run.returncode, run.stderr), (0, ""))

    def test_a_literal_id_beside_its_kind_fails_with_the_name_to_use(self):
        cases = [
            ("bool A(uint16_t scene) { return scene == 10991; }\n", "scene 10991", "kArenaScene"),
            ("bool B(uint16_t itemId) { return itemId == 36002; }\n", "item 36002", "kTentItem"),
            ("void C() { Form1->SetupMouse(20); }\n", "mouse mode 20", "kTargetMouseMode"),
            ("bool D() { return Form1->MouseMode != 20; }\n", "mouse mode 20",
             "kTargetMouseMode"),
        ]
        for line, what, name in cases:
            with self.subTest(line=line):
                self.add("src/other/More.cpp", line)
                run = self.run_script("--check")
                self.assertEqual(run.returncode, 1)
                self.assertIn(f"src/other/More.cpp:1: the {what} written as a number; use {name}",
                              run.stderr)

    def test_a_literal_in_a_comment_or_text_or_without_its_kind_passes(self):
        self.add("src/other/More.cpp", "// the scene 10991\n"
                 'const char* kText = "scene 10991";\n'
                 "int Plain() { return 36002 + 10991; }\n")
        run = self.run_script("--check")
        self.assertEqual((run.returncode, run.stderr), (0, ""))

    def test_the_allowed_list_holds_todays_literals_and_no_number_that_is_gone(self):
        self.add("src/other/More.cpp", "bool A(uint16_t scene) { return scene == 10991; }\n"
                 "constexpr uint16_t kSpark = 10001;\n")
        self.add("scripts/game-ids-allowed",
                 "# Reasons.\n"
                 "src/other/More.cpp scene:10991 the rule lists its own scenes\n"
                 "src/other/More.cpp kSpark a light's number, no id\n")
        run = self.run_script("--check")
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.add("src/other/More.cpp", "bool A(uint16_t scene) { return scene == kArenaScene; }\n")
        run = self.run_script("--check")
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/other/More.cpp scene:10991 is no longer found; take its line out",
                      run.stderr)
        self.assertIn("src/other/More.cpp kSpark is no longer found; take its line out",
                      run.stderr)

    def test_a_line_of_the_allowed_list_needs_its_reason(self):
        self.add("scripts/game-ids-allowed", "src/other/More.cpp scene:10991\n")
        run = self.run_script("--check")
        self.assertEqual(run.returncode, 1)
        self.assertIn("scripts/game-ids-allowed:1: not `path kName reason`", run.stderr)


if __name__ == "__main__":
    unittest.main()
