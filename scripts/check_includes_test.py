#!/usr/bin/env python3
"""Plants faults in small trees and checks that scripts/check-includes.py,
reading the real table of docs/ARCHITECTURE.md, catches each of them."""

import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DOC = os.path.join(os.path.dirname(HERE), "docs", "ARCHITECTURE.md")

_found = importlib.util.spec_from_file_location("check_includes", os.path.join(HERE, "check-includes.py"))
check_includes = importlib.util.module_from_spec(_found)
_found.loader.exec_module(check_includes)


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def check_tree(files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        _, violations, cycles = check_includes.check(root, DOC)
        return violations, cycles


# (file, include line, refused): one include in a tree of its own.
LAYER_CASES = [
    # The subsystems' order: ui, monitor, config, security, aggregation, ui/sheet, app.
    ("monitor/page.cpp", '#include "ui/sheet/nv_prop_sheet.h"', True),
    ("monitor/page.cpp", '#include "ui/uistr.h"', False),
    ("ui/uistr.cpp", '#include "monitor/event_store.h"', True),
    ("ui/smart_edit.cpp", '#include "ui/sheet/placeholder_page.h"', True),
    ("ui/sheet/nv_prop_sheet.cpp", '#include "ui/uistr.h"', False),
    ("ui/sheet/nv_prop_sheet.cpp", '#include "aggregation/block_ack_page.h"', False),
    ("config/config_page.cpp", '#include "monitor/ht_table.h"', False),
    ("monitor/ht_table.cpp", '#include "config/ap_config_record.h"', True),
    ("aggregation/ba_page.cpp", '#include "monitor/station_table.h"', False),
    ("security/acl_page.cpp", '#include "aggregation/ba_page.h"', True),
    ("app/startup.cpp", '#include "security/access_control_records.h"', False),
    ("app/startup.cpp", '#include "ui/sheet/nv_prop_sheet.h"', False),
    ("ui/sheet/nv_prop_sheet.cpp", '#include "app/hide_dlg.h"', True),
    # The bottom layers.
    ("platform/platform.cpp", '#include "core/trace.h"', True),
    ("core/trace.cpp", '#include "platform/platform.h"', False),
    ("core/trace.cpp", '#include "toolkit/dialog.h"', True),
    ("toolkit/dialog.cpp", '#include "core/trace.h"', False),
    ("toolkit/dialog.cpp", '#include "ui/uistr.h"', True),
    ("ui/uistr.cpp", '#include "platform/utf.h"', True),
    # Backends are not part of a folder's portable face.
    ("ui/smart_edit.cpp", '#include "toolkit/win32/win32_backend.h"', True),
    ("ui/smart_edit.cpp", '#include "platform/win32/win32_text.h"', True),
    ("ui/smart_edit.cpp", '#include "toolkit/memory/memory_backend.h"', True),
    ("ui/win32/sheet_win32_test.cpp", '#include "toolkit/win32/win32_backend.h"', False),
    ("ui/controls_win32_test.cpp", '#include "toolkit/win32/win32_headers.h"', False),
    ("core/win32/wow64.cpp", '#include "platform/win32/win32_text.h"', False),
    ("core/win32/wow64.cpp", '#include "toolkit/win32/win32_backend.h"', True),
    ("app/win32/hidden_window.cpp", '#include "toolkit/win32/win32_backend.h"', False),
    ("app/win32/hidden_window.cpp", '#include "app/testing/fake_host.h"', False),
    # Test helpers: tests only, own folder and the folders below.
    ("ui/smart_edit.cpp", '#include "core/testing/scoped_globals.h"', True),
    ("ui/smart_edit_test.cpp", '#include "core/testing/scoped_globals.h"', False),
    ("ui/smart_edit_test.cpp", '#include "toolkit/memory/memory_backend.h"', False),
    ("ui/smart_edit_test.cpp", '#include "platform/memory/memory_platform.h"', False),
    ("core/settings_test.cpp", '#include "app/testing/hide_dlg_fixture.h"', True),
    ("monitor/testing/fake_driver.h", '#include "ui/sheet/nv_prop_sheet.h"', True),
    ("app/testing/fixture.h", '#include "monitor/testing/fake_monitor_driver.h"', False),
    # Tests may run against the simulated adapter; the program may not.
    ("config/config_page_test.cpp", '#include "simdriver/library.h"', False),
    ("config/config_page.cpp", '#include "simdriver/library.h"', True),
    # Fuzzing harnesses sit above everything and use the test helpers.
    ("fuzz/hidden_window_fuzzer.cpp", '#include "app/testing/fake_host.h"', False),
    ("fuzz/store_fuzzer.cpp", '#include "simdriver/store.h"', False),
    ("app/hide_dlg.cpp", '#include "fuzz/fuzz_check.h"', True),
    # The substitute library shares the wire records only.
    ("simdriver/sim_adapter.cpp", '#include "core/nvap_records.h"', False),
    ("simdriver/sim_adapter.cpp", '#include "core/settings.h"', True),
    ("simdriver/host_win32.cpp", '#include "platform/win32/win32_text.h"', False),
    # Resource scripts share pieces of resources/; a header the build generates is in no folder.
    ("nvswap/nvswap.rc", '#include "resources/version_info.rci"', False),
    ("resources/version_info.rci", '#include "zelvin_version.h"', False),
    ("ui/uistr.cpp", '#include "resources/version_info.rci"', True),
    # A file the table does not cover.
    ("tools/helper.cpp", '#include "core/trace.h"', True),
    # Relative names resolve beside the including file.
    ("monitor/page.cpp", '#include "helper.h"', False),
]

# (file, header, refused)
SYSTEM_HEADER_CASES = [
    ("ui/uistr.cpp", "<string>", False),
    ("ui/uistr.cpp", "<stdint.h>", False),
    ("ui/uistr.cpp", "<windows.h>", True),
    ("ui/uistr.cpp", "<shellapi.h>", True),
    ("ui/uistr_win32.cpp", "<windows.h>", False),
    ("ui/win32/check.cpp", "<windows.h>", False),
    ("ui/win32/check.cpp", "<commctrl.h>", True),
    ("toolkit/win32/win32_sites.cpp", "<commctrl.h>", False),
    ("monitor/event_store.cpp", "<gtest/gtest.h>", True),
    ("monitor/event_store_test.cpp", "<gtest/gtest.h>", False),
    ("monitor/event_store.cpp", "<dlfcn.h>", True),
    ("monitor/event_store.cpp", "<sys/stat.h>", True),
    ("platform/memory/memory_platform.cpp", "<dlfcn.h>", False),
    ("platform/memory/memory_platform.cpp", "<windows.h>", True),
    ("simdriver/nvapapi.rc", "<winver.h>", False),
    ("nvswap/nvswap.cpp", "<windows.h>", False),
    ("resources/version_info.rci", "<winver.h>", False),
    ("fuzz/profile_fuzzer.cpp", "<fuzzer/FuzzedDataProvider.h>", False),
    ("monitor/event_store.cpp", "<fuzzer/FuzzedDataProvider.h>", True),
    ("app/win32/tray.cpp", "<psapi.h>", False),
]


class LayerRules(unittest.TestCase):
    def test_includes_between_folders(self):
        for source, line, refused in LAYER_CASES:
            with self.subTest(source=source, line=line):
                files = {source: line + "\n", "monitor/helper.h": ""}
                violations, _ = check_tree(files)
                self.assertEqual(bool(violations), refused, violations)

    def test_system_headers(self):
        for source, header, refused in SYSTEM_HEADER_CASES:
            with self.subTest(source=source, header=header):
                violations, _ = check_tree({source: f"#include {header}\n"})
                self.assertEqual(bool(violations), refused, violations)

    def test_each_offending_include_is_named_with_its_line(self):
        violations, _ = check_tree({"monitor/page.cpp": '// page\n#include "ui/uistr.h"\n#  include "ui/sheet/a.h"\n'})
        self.assertEqual(len(violations), 1)
        self.assertIn('monitor/page.cpp:3: #include "ui/sheet/a.h"', violations[0])
        self.assertIn("monitor/ may not include ui/sheet/", violations[0])

    def test_the_build_folder_is_not_read(self):
        violations, _ = check_tree({"build/linux/gen.cpp": '#include "app/hide_dlg.h"\n',
                                    "core/trace.cpp": '#include "platform/platform.h"\n'})
        self.assertEqual(violations, [])


class Cycles(unittest.TestCase):
    def rules(self):
        with open(DOC, encoding="utf-8") as f:
            return check_includes.parse_table(f.read())

    def test_a_cycle_between_folders_is_reported_with_an_include_for_each_step(self):
        inc = check_includes.Include
        includes = [inc("ui/sheet/nv_prop_sheet.h", 3, False, "monitor/event_log_page.h"),
                    inc("monitor/event_log_page.cpp", 7, False, "ui/uistr.h"),
                    inc("ui/uistr.cpp", 9, False, "ui/sheet/nv_prop_sheet.h"),
                    inc("app/hide_dlg.cpp", 1, False, "monitor/event_store.h")]
        cycles = check_includes.folder_cycles(self.rules(), includes)
        self.assertEqual(len(cycles), 1)
        steps = {(a, b) for a, b, _ in cycles[0]}
        self.assertEqual(steps, {("ui/sheet", "monitor"), ("monitor", "ui"), ("ui", "ui/sheet")})

    def test_a_planted_cycle_fails_the_tree(self):
        violations, cycles = check_tree({"ui/sheet/sheet.h": '#include "monitor/page.h"\n',
                                         "monitor/page.cpp": '#include "ui/sheet/sheet.h"\n'})
        self.assertEqual(len(cycles), 1)
        self.assertEqual(len(violations), 1)

    def test_includes_inside_one_folder_make_no_cycle(self):
        inc = check_includes.Include
        includes = [inc("toolkit/memory/memory_backend.cpp", 1, False, "toolkit/dialog.h"),
                    inc("toolkit/combo_items_test.cpp", 1, False, "toolkit/memory/memory_backend.h")]
        self.assertEqual(check_includes.folder_cycles(self.rules(), includes), [])


class TableReading(unittest.TestCase):
    def parse(self, rows):
        text = "## Who may include what\n\n| Files | May include |\n|---|---|\n" + rows + "\n## Tests\n"
        return check_includes.parse_table(text)

    def test_bad_tables_are_refused(self):
        cases = {
            "unknown file set": "| `core/` | `platform/` |\n| `*.py` | `core/` |",
            "unknown folder": "| `core/` | `platfrom/` |",
            "folders include each other": "| `core/` | `toolkit/` |\n| `toolkit/` | `core/` |",
            "subfolder without its folder": "| `core/` | nothing |\n| `ui/win32/` | `core/` |",
            "no rows": "",
        }
        for name, rows in cases.items():
            with self.subTest(name):
                with self.assertRaises(check_includes.TableError):
                    self.parse(rows)

    def test_text_in_parentheses_is_not_a_rule(self):
        rules = self.parse("| `core/` | nothing |\n| `ui/` | `core/` (not `toolkit/`) |\n| `toolkit/` | `core/` |")
        self.assertEqual(rules.reach["ui"], {"core"})

    def test_the_real_table_orders_the_subsystems(self):
        with open(DOC, encoding="utf-8") as f:
            rules = check_includes.parse_table(f.read())
        order = ["ui", "monitor", "config", "security", "aggregation", "ui/sheet", "app"]
        for lower, upper in zip(order, order[1:]):
            self.assertIn(lower, rules.reach[upper])
            self.assertNotIn(upper, rules.reach[lower])


if __name__ == "__main__":
    unittest.main()
