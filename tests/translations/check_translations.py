#!/usr/bin/env python3
"""The translation files against the sources and against their own English texts.

    check_translations.py --lupdate LUPDATE --ts a.ts b.ts --sources FILE...

Each file must hold exactly the texts that lupdate finds in the sources, every one of them
translated and finished (a text that counts, in each of its forms); a translation keeps its text's placeholders (%1 to %9, %n, and
QProgressBar's %v and %m), its mnemonic (one '&' where the text has one, none where it has
none), and the spaces and line ends it begins and ends with.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ARGS = None
PLACEHOLDER = re.compile(r"%(?:[1-9]|n|v|m)")


def messages(path):
    """{(context, source): translation element} of a .ts file."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"))] = message.find("translation")
    return found


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def edges(text):
    return re.match(r"^\s*", text).group(), re.search(r"\s*$", text).group()


class TranslationFilesTest(unittest.TestCase):
    def test_every_text_is_translated_and_keeps_its_marks(self):
        for path in ARGS.ts:
            for (context, source), translation in messages(path).items():
                with self.subTest(file=os.path.basename(path), context=context, text=source):
                    self.assertIsNotNone(translation)
                    self.assertNotIn(translation.get("type"), ("unfinished", "vanished", "obsolete"))
                    # A text that counts has one form for each of the language's plural rules.
                    forms = translation.findall("numerusform")
                    texts = [form.text or "" for form in forms] if forms else [translation.text or ""]
                    for text in texts:
                        self.assertTrue(text.strip())
                        self.assertEqual(sorted(PLACEHOLDER.findall(text)),
                                         sorted(PLACEHOLDER.findall(source)))
                        self.assertEqual(mnemonics(text), mnemonics(source))
                        self.assertEqual(edges(text), edges(source))

    def test_the_files_hold_what_the_sources_have(self):
        scratch = tempfile.mkdtemp(prefix="korvane-lupdate-")
        try:
            for path in ARGS.ts:
                with self.subTest(file=os.path.basename(path)):
                    copy = os.path.join(scratch, os.path.basename(path))
                    shutil.copyfile(path, copy)
                    run = subprocess.run([ARGS.lupdate, "-silent", "-locations", "none",
                                          "-no-obsolete", *ARGS.sources, "-ts", copy],
                                         capture_output=True, text=True, timeout=120)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(sorted(messages(copy)), sorted(messages(path)),
                                     "run the korvane_ui_lupdate target and translate what it adds")
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
