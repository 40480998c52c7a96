"""The include-order check on two small trees: one that keeps the order, one that breaks it every way."""

import pathlib
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent.parent / "scripts" / "check-includes.py"


def check(tree):
    run = subprocess.run([sys.executable, str(SCRIPT), str(HERE / "include-order" / tree)],
                         capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class IncludeOrder(unittest.TestCase):
    def test_a_tree_that_includes_only_downwards_passes(self):
        code, lines = check("clean")
        self.assertEqual((code, lines), (0, ["include order: 0 known upward includes, no new one"]))

    def test_every_kind_of_fault_is_reported_and_nothing_else(self):
        code, lines = check("upward")
        self.assertEqual(code, 1)
        reported = sorted(line.split(":")[0] if " includes " in line else line.split(" ")[0] for line in lines)
        # The floor including net/, and l10n/ including its sibling telemetry/;
        # the listed include of api/ is allowed, the listed one that is gone is
        # reported, and so is a folder without a place in the order.
        self.assertEqual(reported, ["app/base/Floor.h", "app/base/Helper.h", "app/l10n/Texts.h", "app/mystery/"])
        self.assertIn("app/base/Floor.h:3 includes app/net/Pipe.h: app/net/ is not below app/base/", lines[1])
        self.assertTrue(any("no longer runs upward" in line and "app/base/Helper.h" in line for line in lines))


if __name__ == "__main__":
    unittest.main()
