#!/usr/bin/env python3
"""Writes the context-free catalogue: every finished translation of the given
.ts files in the one context the program asks when a text's own context has
no entry (AppTranslator::kFallbackContext in shared/QtTranslations.h
names the same context).

    scripts/i18n/fallback.py OUT.ts IN.ts...
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import i18nlib  # noqa: E402

FALLBACK_CONTEXT = 'AnyContext'


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    merged = i18nlib.TsFile()
    chosen = {}
    for path in sys.argv[2:]:
        for _, message in i18nlib.read_ts(path).live_messages():
            if message.finished() and not i18nlib.translation_problems(message):
                chosen.setdefault(message.source, message)
    messages = []
    for source, message in sorted(chosen.items()):
        copy = i18nlib.Message(source, numerus=message.numerus)
        copy.forms, copy.kind = list(message.forms), None
        messages.append(copy)
    merged.contexts[FALLBACK_CONTEXT] = messages
    out = sys.argv[1]
    tmp = out + '.tmp'
    i18nlib.write_ts(merged, tmp)
    os.replace(tmp, out)


if __name__ == '__main__':
    main()
