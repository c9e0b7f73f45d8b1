#!/usr/bin/env python3
"""Checks the translations of top folders; the build runs it before lrelease.

    scripts/i18n/check.py [--warn-only] TOP...
    scripts/i18n/check.py --folder DIR --ts FILE

Fails (exit status 1, listing the texts) when a Chinese string literal of the
folder's non-test sources is missing from its translation file or has no
finished translation, when a translation holds a Chinese character, or when
the placeholders (%1 .. %99, %L1, %n) of a translation differ from its
source's. --warn-only prints a one-line summary and never fails.
--export FILE writes the Chinese texts still to translate, one a line with
the top folder it belongs to after a tab (escaped as dictionaries are): what
a translator turns into a dictionary, the English text in place of the folder.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import i18nlib  # noqa: E402


def shown(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t')


def untranslated(problems):
    """The Chinese texts among the problems that need an English text."""
    return [source for problem, source in problems
            if i18nlib.has_han(source) and (problem.startswith('missing') or problem in ('unfinished', 'no translation'))]


def check_folder(folder, ts_file):
    """[(problem, source)] of one folder and its translation file."""
    problems = []
    if not os.path.exists(ts_file):
        ts = i18nlib.TsFile()
    else:
        ts = i18nlib.read_ts(ts_file)
    live = {}
    for context, message in ts.live_messages():
        live.setdefault(message.source, []).append(message)
        if message.finished() or i18nlib.has_han(message.source):
            for problem in i18nlib.translation_problems(message):
                problems.append((problem, message.source))
    for text, where in i18nlib.chinese_literals(folder).items():
        if text not in live:
            problems.append(('missing from %s (%s)' % (os.path.basename(ts_file), where), text))
    return sorted(set(problems), key=lambda p: (p[0], p[1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('tops', nargs='*')
    parser.add_argument('--root', default=i18nlib.ROOT)
    parser.add_argument('--folder', help='a source folder checked against --ts')
    parser.add_argument('--ts', help='the translation file of --folder')
    parser.add_argument('--warn-only', action='store_true')
    parser.add_argument('--export', metavar='FILE', help='write the Chinese texts still to translate')
    args = parser.parse_args()

    pairs = []
    if args.folder:
        if not args.ts:
            parser.error('--folder needs --ts')
        pairs.append((os.path.basename(os.path.normpath(args.folder)), args.folder, args.ts))
    for top in args.tops:
        pairs.append((top, os.path.join(args.root, top), i18nlib.ts_path(args.root, top)))
    if not pairs:
        parser.error('name top folders or --folder and --ts')

    failed = False
    to_translate = {}
    for name, folder, ts_file in pairs:
        problems = check_folder(folder, ts_file)
        for source in untranslated(problems):
            to_translate.setdefault(source, name)
        if not problems:
            continue
        failed = True
        if args.warn_only:
            print('translations of %s: %d texts to mend (scripts/i18n/check.py %s lists them)'
                  % (name, len(problems), name))
            continue
        print('translations of %s: %d texts to mend (see scripts/i18n/README.md):' % (name, len(problems)))
        for problem, source in problems:
            print('  %s: %s' % (problem, shown(source)))
    if args.export:
        with open(args.export, 'w', encoding='utf-8', newline='\n') as f:
            for source, name in to_translate.items():
                f.write('%s\t%s\n' % (shown(source), name))
    return 1 if failed and not args.warn_only else 0


if __name__ == '__main__':
    sys.exit(main())
