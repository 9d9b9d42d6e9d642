#!/usr/bin/env python3
"""Plants one fault at a time in a copy of the real help sources, compiles the
copy with chmcmd and checks that check_chm.py reports exactly that fault. The
unchanged copy must pass, so each report comes from the fault planted."""

import importlib.util
import pathlib
import re
import shutil
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
RESOURCES = HERE.parent


def load(name):
    found = importlib.util.spec_from_file_location(name, HERE / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


build_chm = load("build_chm")
check_chm = load("check_chm")


def replace(path, old, new, count=1):
    text = path.read_text(encoding="utf-8")
    if old not in text:
        raise AssertionError(f"{path.name} no longer holds {old!r}: update the planted fault")
    path.write_text(text.replace(old, new, count), encoding="utf-8")


def drop_toc_entry(folder, topic):
    """Removes the contents entry of one topic."""
    path = folder / "toc.hhc"
    text = path.read_text(encoding="utf-8")
    entry = re.compile(r'\s*<li><object type="text/sitemap">\s*<param name="Name" value="[^"]*">\s*'
                       rf'<param name="Local" value="{re.escape(topic)}">\s*</object>')
    text, found = entry.subn("", text)
    if not found:
        raise AssertionError(f"no contents entry for {topic}")
    path.write_text(text, encoding="utf-8")


def drop_topic(folder, topic):
    (folder / topic).unlink()
    replace(folder / "APCONFIGENG.hhp", f"{topic}\n", "")
    drop_toc_entry(folder, topic)


# (language, what is planted, how, the fault reported). The "how" gets the copy's
# folder and the checker's inputs (strings, settings keys) to change.
CASES = [
    ("eng", "a contents entry naming a topic that is not there",
     lambda f, s, k: replace(f / "toc.hhc", 'value="about_page.htm"', 'value="about.htm"'),
     "contents entry 'About page' points at 'about.htm', which is not in the help file"),
    ("eng", "a topic left out of the contents",
     lambda f, s, k: drop_toc_entry(f, "statistics_page.htm"),
     "topic statistics_page.htm is not in the table of contents"),
    ("eng", "a page's topic left out of the help file",
     lambda f, s, k: drop_topic(f, "event_log_page.htm"),
     "topic event_log_page.htm is missing"),
    ("eng", "a topic without a title",
     lambda f, s, k: replace(f / "station_list_page.htm", "<title>Station List page</title>", "<title></title>"),
     "station_list_page.htm: no title"),
    ("eng", "a contents name that is not the topic's title",
     lambda f, s, k: replace(f / "about_page.htm", "<title>About page</title>", "<title>Versions</title>"),
     "about_page.htm: contents name 'About page' differs from its title 'Versions'"),
    ("eng", "a link to a topic that is not there",
     lambda f, s, k: replace(f / "overview.htm", 'href="event_log_page.htm"', 'href="events.htm"'),
     "overview.htm: link to 'events.htm', which is not in the help file"),
    ("eng", "a help title the sheet would not recognise",
     lambda f, s, k: replace(f / "APCONFIGENG.hhp", "Title=Zelvin Access Point Help", "Title=Zelvin Help"),
     "title 'Zelvin Help', wanted the help title 'Zelvin Access Point Help'"),
    ("eng", "a window caption the sheet would not recognise",
     lambda f, s, k: replace(f / "APCONFIGENG.hhp", 'main="Zelvin Access Point Help"', 'main="Help"'),
     "window caption 'Help', wanted 'Zelvin Access Point Help'"),
    ("eng", "a control renamed in the program but not in its topic",
     lambda f, s, k: s.update(IDS_HIDE_SSID="&Hide network name"),
     "config_page.htm: does not explain IDS_HIDE_SSID ('&Hide network name')"),
    ("eng", "a message reworded in the program but not in its topic",
     lambda f, s, k: s.update(IDS_DUPLIMAC="The address is listed already."),
     "access_control_page.htm: does not explain IDS_DUPLIMAC ('The address is listed already.')"),
    ("eng", "an option of the settings file that no topic explains",
     lambda f, s, k: k.append(("Advance", "NewOption")),
     "program_options.htm: does not explain '[Advance] NewOption'"),
    ("chn", "a Chinese topic titled in English",
     lambda f, s, k: (replace(f / "about_page.htm", "<title>關於頁面</title>", "<title>About page</title>"),
                      replace(f / "about_page.htm", "<h1>關於頁面</h1>", "<h1>About page</h1>")),
     "about_page.htm: title 'About page' has no Chinese"),
    ("chn", "a Chinese contents entry named in English",
     lambda f, s, k: replace(f / "toc.hhc", 'value="統計資料頁面"', 'value="Statistics"'),
     "contents entry 'Statistics' has no Chinese in its name"),
]


class CheckerCatchesPlantedFaults(unittest.TestCase):
    def setUp(self):
        self._temporary = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self._temporary.name)
        self.setting_keys = check_chm.read_setting_keys(RESOURCES / "Zelvin.ini")

    def tearDown(self):
        self._temporary.cleanup()

    def faults_of(self, language, plant=None):
        source = self.root / language
        shutil.rmtree(source, ignore_errors=True)
        shutil.copytree(HERE / language, source)
        code = language.upper()
        strings = check_chm.read_strings(RESOURCES / "Languages" / check_chm.LANGUAGES[code]["strings"])
        setting_keys = list(self.setting_keys)
        if plant:
            plant(source, strings, setting_keys)
        # A planted broken link makes chmcmd warn; the checker must still see it.
        compiled, _ = build_chm.compile_help(source, HERE / "shared", self.root / f"work-{language}")
        chm = self.root / f"APCONFIG{code}.chm"
        shutil.copyfile(compiled, chm)
        return check_chm.check_file(chm, strings, setting_keys, check_chm.LANGUAGES[code])

    def test_unchanged_sources_pass(self):
        for language in ("eng", "chn"):
            with self.subTest(language=language):
                self.assertEqual(self.faults_of(language), [])

    def test_each_planted_fault_is_reported(self):
        for language, what, plant, expected in CASES:
            with self.subTest(what):
                faults = self.faults_of(language, plant)
                self.assertIn(expected, faults)


if __name__ == "__main__":
    unittest.main()
