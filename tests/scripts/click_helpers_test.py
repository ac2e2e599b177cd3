#!/usr/bin/env python3
"""scripts/click-helpers on a small tree of its own: which functions of a test file are click
helpers, and the check with its allowed list that only shrinks."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write

ALLOWED = "scripts/click-helpers-allowed"


class ClickHelpers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "tests/social/clean_test.cpp",
              "TEST_F(Box, OkSends) {\n  h.ClickOn(*box.OkButton);\n}\n")

    def tearDown(self):
        self.folder.cleanup()

    def check(self):
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "click-helpers"), "--check",
                              "--root", self.root], capture_output=True, text=True)
        lines = run.stderr.splitlines()
        self.assertEqual(run.returncode != 0, bool(lines), run.stderr)
        return lines

    def test_helpers_are_found_by_what_their_body_does(self):
        cases = [
            ("a click made of its own steps",
             "  void Click(int x, int y) {\n    h.Move(x, y);\n    h.Frame();\n"
             "    h.LeftClick(x, y);\n  }\n", "Click makes a click of its own"),
            ("a lambda pressing and releasing the right button",
             "  const auto rightClick = [&h](int x, int y) {\n    h.Move(x, y);\n"
             "    h.Press(kMouseRight, x, y);\n    h.Release(kMouseRight, x, y);\n  };\n",
             "rightClick makes a click of its own"),
            ("a window's handler called for the test",
             "  void SelectEntry(int row) {\n    form.MouseUp(0, 30, 85 + row);\n  }\n",
             "SelectEntry calls a mouse handler"),
            ("a button's handler called for the test, after a check",
             "  void AnswerOk() {\n    ASSERT_TRUE(box.Visible);\n"
             "    box.OkButton->OnMouseUp();\n  }\n", "AnswerOk calls a mouse handler"),
            ("the harness's click under another name",
             "  void ClickRow(int r) { h.ClickAt(Row(r)); }\n",
             "ClickRow renames the harness's click"),
        ]
        for what, helper, expected in cases:
            with self.subTest(what):
                write(self.root, "tests/social/helper_test.cpp",
                      "class Scene {\n" + helper + "};\n")
                problems = self.check()
                self.assertEqual(len(problems), 1, problems)
                self.assertIn("tests/social/helper_test.cpp:", problems[0])
                self.assertIn(expected, problems[0])

    def test_drags_checks_of_the_pressed_state_points_and_steps_are_no_helpers(self):
        write(self.root, "tests/social/fine_test.cpp", """
class Scene {
  // A drag moves between the press and the release.
  void Drag(TPoint from, TPoint to) {
    h.Move(from.X, from.Y);
    h.Press(kMouseLeft, from.X, from.Y);
    h.Move(to.X, to.Y);
    h.Release(kMouseLeft, to.X, to.Y);
  }
  TPoint Row(int r) const { return PointIn(box, 570, 95 + 20 * r); }
  void OpenAndAnswer() {
    Open(box);
    h.ClickOn(*box.OkButton);
    h.Frame();
  }
  // "h.LeftClick(1, 2)" in a comment or a string is no click.
  const char* text = "MouseUp(";
};
template <class T>
void CheckPress() {
  h.Press(kMouseLeft, 1, 1);
  EXPECT_EQ(button.ButtonState, 2);
  h.Release(kMouseLeft, 1, 1);
}
TEST(Box, Rows) {
  h.ClickAt(Row(1));
  for (int r : {1, 2}) {
    h.ClickAt(Row(r));
  }
}
""")
        # The harness, the road tests and the toolkit's handler tests are not looked at.
        write(self.root, "tests/common/ui_harness.cpp",
              "bool UIHarness::ClickAt(int x, int y) {\n  Move(x, y);\n  LeftClick(x, y);\n}\n")
        write(self.root, "tests/app/road_input.h",
              "  void Click(TPoint at) {\n    Button(true, at, 1);\n    Button(false, at, 1);\n  }\n")
        write(self.root, "tests/ui/widget_test.cpp",
              "  auto fireAll = [&] {\n    button->MouseDown(ssLeft, 0, 0);\n  };\n")
        self.assertEqual(self.check(), [])

    def test_the_allowed_list_lets_a_named_helper_pass_and_only_shrinks(self):
        helper = "  void Click(int x, int y) {\n    h.LeftClick(x, y);\n  }\n"
        write(self.root, "tests/social/helper_test.cpp", helper)
        write(self.root, ALLOWED, "# Waiting.\ntests/social/helper_test.cpp:Click\n")
        self.assertEqual(self.check(), [])
        # The helper gone, its line must go too.
        write(self.root, "tests/social/helper_test.cpp", "")
        problems = self.check()
        self.assertEqual(len(problems), 1, problems)
        self.assertIn(f"{ALLOWED}:2: tests/social/helper_test.cpp:Click is no click helper",
                      problems[0])
        write(self.root, ALLOWED, "# Waiting.\n")
        self.assertEqual(self.check(), [])

    def test_check_source_reports_the_helpers(self):
        write(self.root, "tests/social/helper_test.cpp",
              "  void Click(int x, int y) {\n    h.LeftClick(x, y);\n  }\n")
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check-source"), "--root",
                              self.root], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("check-source: tests/social/helper_test.cpp:1: Click makes a click of its own",
                      run.stderr)


if __name__ == "__main__":
    unittest.main()
