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
        self.assertEqual((code, lines), (0, ["include order: no upward include"]))

    def test_every_kind_of_fault_is_reported_and_nothing_else(self):
        code, lines = check("upward")
        self.assertEqual(code, 1)
        reported = sorted(line.split(":")[0] if " includes " in line else line.split(" ")[0] for line in lines)
        # The floor including net/, api/ including l10n/ a level above it,
        # l10n/ including its sibling telemetry/, and a folder without a place
        # in the order; the includes that point down (net/ to the floor) pass.
        self.assertEqual(reported, ["app/api/Client.cpp", "app/base/Floor.h", "app/l10n/Texts.h", "app/mystery/"])
        faults = [line.split(" (")[0] for line in lines]
        self.assertIn("app/base/Floor.h:3 includes app/net/Pipe.h: app/net/ is not below app/base/", faults)
        self.assertIn("app/l10n/Texts.h:3 includes app/telemetry/Events.h: app/telemetry/ is not below app/l10n/",
                      faults)


if __name__ == "__main__":
    unittest.main()
