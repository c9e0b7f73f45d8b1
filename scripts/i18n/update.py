#!/usr/bin/env python3
"""Brings each top folder's translation file <top>/i18n/<top>_en.ts up to date
with its sources and fills translations from dictionaries.

    scripts/i18n/update.py [--dict FILE...] [--overwrite] [TOP...]

Per top folder (default: every shipped top folder with Chinese texts) lupdate
reads the folder's non-test sources. A Chinese text passed to a file's own
wrapper (a function returning QCoreApplication::translate("Context", text), a
macro marking it with QT_TRANSLATE_NOOP) is added under the wrapper's
context; every other Chinese string literal lupdate does not find (tables of
texts, texts chosen at run time) under the context SourceLiterals, where the
program finds it by its source text alone. Translations are kept from the old file,
else taken from the dictionaries (zh TAB en, `\\n` `\\t` `\\\\` escaped; the
last dictionary wins), else from the same source text already translated in
any top folder's file. --overwrite lets the dictionaries replace finished
translations too. Texts gone from the sources are dropped.
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import i18nlib  # noqa: E402

LUPDATE_CANDIDATES = ['/usr/lib/qt6/bin/lupdate', 'lupdate6', 'lupdate-qt6', 'lupdate']


def find_lupdate(explicit):
    if explicit:
        return explicit
    for candidate in LUPDATE_CANDIDATES:
        if os.path.isabs(candidate) and os.access(candidate, os.X_OK):
            return candidate
        for folder in os.environ.get('PATH', '').split(os.pathsep):
            path = os.path.join(folder, candidate)
            if os.access(path, os.X_OK):
                return path
    sys.exit('lupdate not found (Debian: qt6-l10n-tools); name it with --lupdate')


def run_lupdate(lupdate, root, folder):
    """lupdate's messages of the folder's non-test sources, in a fresh file."""
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, 'files.lst')
        with open(listing, 'w', encoding='utf-8') as f:
            f.write('\n'.join(i18nlib.source_files(folder)) + '\n')
        out = os.path.join(tmp, 'out.ts')
        subprocess.run([lupdate, '-silent', '-locations', 'none', '-no-obsolete', '-I', root,
                        '-source-language', 'zh_CN', '-target-language', 'en', '@' + listing, '-ts', out],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return i18nlib.read_ts(out)


def translation_memory(root, tops):
    """Finished translations of every top folder's file: {source: translation}."""
    memory = {}
    for top in tops:
        path = i18nlib.ts_path(root, top)
        if os.path.exists(path):
            for _, message in i18nlib.read_ts(path).live_messages():
                if message.finished() and message.source not in memory:
                    memory[message.source] = message.translation
    return memory


def update_top(root, top, lupdate, dictionary, memory, overwrite):
    folder = os.path.join(root, top)
    path = i18nlib.ts_path(root, top)
    old = {}
    if os.path.exists(path):
        for context, message in i18nlib.read_ts(path).messages():
            old[(context, message.source, message.comment)] = message
    fresh = run_lupdate(lupdate, root, folder)

    def fill(context, message):
        before = old.get((context, message.source, message.comment))
        if before is not None and before.numerus == message.numerus:
            message.translatorcomment = before.translatorcomment
            if before.kind in (None, 'unfinished'):
                message.forms, message.kind = list(before.forms), before.kind
        if message.source in dictionary and (overwrite or not message.finished()):
            message.set_translation(dictionary[message.source])
        elif not message.finished() and message.source in memory:
            message.set_translation(memory[message.source])
        elif not message.finished() and i18nlib.ascii_punctuation(message.source):
            message.set_translation(i18nlib.ascii_punctuation(message.source))
        if not message.finished():
            message.kind = 'unfinished'

    # Texts passed to a file's own wrapper belong to the wrapper's context;
    # lupdate takes a free tr() of a namespace for a call without context
    # and files it under the namespace, which is dropped.
    wrapped = i18nlib.wrapper_contexts(folder)
    for context in list(fresh.contexts):
        if context.split('::')[-1][:1].islower():
            fresh.contexts[context] = [m for m in fresh.contexts[context]
                                       if m.source not in wrapped or context in wrapped[m.source]]
    seen = set()
    for context, message in fresh.messages():
        fill(context, message)
        seen.add((context, message.source))
    seen_texts = {text for _, text in seen}
    added = {}
    for text in i18nlib.chinese_literals(folder):
        contexts = sorted(wrapped.get(text, ()))
        if not contexts and text not in seen_texts:
            contexts = [i18nlib.LITERAL_CONTEXT]
        for context in contexts:
            if (context, text) in seen:
                continue
            message = i18nlib.Message(text)
            fill(context, message)
            added.setdefault(context, []).append(message)
    for context, messages in added.items():
        fresh.contexts.setdefault(context, []).extend(sorted(messages, key=lambda m: m.source))
    i18nlib.write_ts(fresh, path)
    live = list(fresh.live_messages())
    open_texts = sum(1 for _, m in live if i18nlib.has_han(m.source) and not m.finished())
    return len(live), open_texts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('tops', nargs='*', help='top folders (default: every one with Chinese texts)')
    parser.add_argument('--root', default=i18nlib.ROOT, help='the checkout (default: this script\'s)')
    parser.add_argument('--dict', nargs='+', default=[], metavar='FILE', help='dictionaries to import')
    parser.add_argument('--overwrite', action='store_true', help='dictionaries replace finished translations')
    parser.add_argument('--lupdate', help='the lupdate program')
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    all_tops = i18nlib.top_folders(root)
    tops = args.tops or all_tops
    dictionary = {}
    for path in args.dict:
        dictionary.update(i18nlib.read_dictionary(path))
    memory = translation_memory(root, sorted(set(all_tops) | set(tops)))
    lupdate = find_lupdate(args.lupdate)
    for top in tops:
        total, open_texts = update_top(root, top, lupdate, dictionary, memory, args.overwrite)
        print('%-12s %5d texts, %5d Chinese texts without a finished translation' % (top, total, open_texts))


if __name__ == '__main__':
    main()
