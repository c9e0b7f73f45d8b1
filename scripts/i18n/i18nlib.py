"""Shared parts of the translation tools: the scan of a folder's Chinese
string literals, reading and writing Qt Linguist .ts files, dictionaries and
the checks of one translation."""

import os
import re
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))

# Top folders that are not part of a shipped program.
NOT_SHIPPED = {'tests', 'benchmarks', 'scripts', 'help', 'cmake'}

HAN = re.compile('[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]')
# %1 .. %99, %L1 and the plural count %n (not the start of a word such as %name).
PLACEHOLDER = re.compile(r'%L?[0-9]{1,2}|%n(?![A-Za-z])')

# Texts of the source that lupdate does not see (wrappers with their own
# context, tables of texts, texts chosen at run time) are kept in this
# context; at run time the source text alone finds their translation.
LITERAL_CONTEXT = 'SourceLiterals'


def has_han(text):
    return HAN.search(text) is not None


_FULL_WIDTH = {'\u3000': ' ', '\u3001': ', ', '\u3002': '.', '\u300a': '<', '\u300b': '>', '\u3010': '[',
               '\u3011': ']', '\u201c': '"', '\u201d': '"', '\u2018': "'", '\u2019': "'"}


def ascii_punctuation(text):
    """Full-width punctuation of a text without Chinese words in ASCII, or None
    when the text holds none (an English source needs no translation)."""
    if has_han(text):
        return None
    out = []
    for c in text:
        if c in _FULL_WIDTH:
            out.append(_FULL_WIDTH[c])
        elif '\uff01' <= c <= '\uff5e':
            out.append(chr(ord(c) - 0xfee0))
        else:
            out.append(c)
    mapped = ''.join(out)
    return mapped if mapped != text else None


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


# ---------------------------------------------------------------- scanning

_SIMPLE_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\', '"': '"', "'": "'", '?': '?',
                   'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '0': '\0'}


def decode_escapes(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != '\\' or i + 1 >= len(body):
            out.append(c)
            i += 1
            continue
        n = body[i + 1]
        if n == 'x':
            m = re.match(r'[0-9A-Fa-f]+', body[i + 2:])
            if m:
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
        if n in 'uU':
            width = 4 if n == 'u' else 8
            digits = body[i + 2:i + 2 + width]
            if re.fullmatch(r'[0-9A-Fa-f]{%d}' % width, digits):
                out.append(chr(int(digits, 16)))
                i += 2 + width
                continue
        if n in '01234567':
            m = re.match(r'[0-7]{1,3}', body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
            continue
        out.append(_SIMPLE_ESCAPES.get(n, n))
        i += 2
    return ''.join(out)


_RAW_START = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
_PLAIN_START = re.compile(r'(?:u8|u|U|L)?"')


def string_literals(text):
    """The string literals of C++ source text, adjacent literals joined, escapes
    decoded, comments and character literals skipped: [(line, value, offset)]."""
    found = []
    pending = None  # [line, parts, offset] of a literal sequence still open
    i = 0
    n = len(text)
    line = 1

    def close():
        nonlocal pending
        if pending is not None:
            found.append((pending[0], ''.join(pending[1]), pending[2]))
            pending = None

    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            i += 1
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
            continue
        if text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            line += text.count('\n', i, j)
            i = j
            continue
        prev_word = i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_')
        m = None if prev_word else _RAW_START.match(text, i)
        if m:
            end_mark = ')' + m.group(1) + '"'
            j = text.find(end_mark, m.end())
            j = n if j < 0 else j
            value = text[m.end():j]
            if pending is None:
                pending = [line, [], i]
            pending[1].append(value)
            line += text.count('\n', i, j)
            i = j + len(end_mark)
            continue
        m = None if prev_word else _PLAIN_START.match(text, i)
        if m:
            j = m.end()
            while j < n and text[j] != '"' and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            value = decode_escapes(text[m.end():j])
            if pending is None:
                pending = [line, [], i]
            pending[1].append(value)
            i = j + 1
            continue
        close()
        if c == "'" and not (i > 0 and text[i - 1].isalnum()):
            # a character literal (not a digit separator)
            j = i + 1
            while j < n and text[j] != "'" and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            continue
        m = re.compile(r'[A-Za-z_0-9]+').match(text, i)
        i = m.end() if m else i + 1
    close()
    return found


def source_files(folder):
    """The non-test .cpp and .h files below folder, sorted."""
    files = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = sorted(d for d in dirnames if d != 'tests' and not d.startswith('.'))
        for name in sorted(filenames):
            if name.endswith(('.cpp', '.h')):
                files.append(os.path.join(dirpath, name))
    return files


def chinese_literals(folder):
    """Every string literal with a Han character in the folder's non-test
    sources: {text: "file:line" of its first occurrence}."""
    texts = {}
    for path in source_files(folder):
        with open(path, encoding='utf-8', errors='replace') as f:
            content = f.read()
        if not HAN.search(content):
            continue
        for line, value, _ in string_literals(content):
            if has_han(value) and value not in texts:
                texts[value] = '%s:%d' % (os.path.relpath(path, folder), line)
    return texts


# A file's own translation wrappers: a function or lambda that passes its text to
# QCoreApplication::translate() with a context of its own, or a macro that
# marks it with QT_TRANSLATE_NOOP.
_WRAPPER_FUNCTION = re.compile(r'(?:QString\s+(\w+)\s*|auto\s+(\w+)\s*=\s*\[\]\s*)'
                               r'\(\s*const\s+char\s*\*\s*\w*\s*\)\s*(?:->\s*QString\s*)?\{\s*return\s+'
                               r'(?:QCoreApplication|QObject)::translate\(\s*"([^"]+)"')
_WRAPPER_MACRO = re.compile(r'#define\s+(\w+)\s*\(\s*(\w+)\s*\)\s+QT_TRANSLATE_NOOP\(\s*"([^"]+)"\s*,\s*\2\s*\)')
_CALLEE = re.compile(r'(\w+)\s*\(\s*$')


def wrapper_contexts(folder):
    """The contexts each Chinese text passed to a file's own wrapper is asked
    under: {text: {context}}."""
    contexts = {}
    for path in source_files(folder):
        with open(path, encoding='utf-8', errors='replace') as f:
            content = f.read()
        if not HAN.search(content):
            continue
        wrappers = {m.group(1) or m.group(2): m.group(3) for m in _WRAPPER_FUNCTION.finditer(content)}
        wrappers.update({m.group(1): m.group(3) for m in _WRAPPER_MACRO.finditer(content)})
        if not wrappers:
            continue
        for _, value, offset in string_literals(content):
            callee = _CALLEE.search(content, max(0, offset - 80), offset)
            if callee and callee.group(1) in wrappers and has_han(value):
                contexts.setdefault(value, set()).add(wrappers[callee.group(1)])
    return contexts


def top_folders(root=ROOT):
    """The shipped top folders of the checkout that hold Chinese texts."""
    tops = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if (name in NOT_SHIPPED or name.startswith(('.', 'build')) or not os.path.isdir(path)
                or not os.path.exists(os.path.join(path, 'CMakeLists.txt'))):
            continue
        if chinese_literals(path):
            tops.append(name)
    return tops


def ts_path(root, top):
    return os.path.join(root, top, 'i18n', '%s_en.ts' % top)


# ---------------------------------------------------------------- .ts files

class Message:
    def __init__(self, source, comment=None, numerus=False):
        self.source = source
        self.comment = comment          # disambiguation
        self.extracomment = None
        self.translatorcomment = None
        self.numerus = numerus
        self.forms = ['']               # translation, or its plural forms
        self.kind = 'unfinished'        # None (finished), 'unfinished', 'vanished', 'obsolete'

    @property
    def translation(self):
        return self.forms[0] if self.forms else ''

    def finished(self):
        return self.kind is None and all(self.forms) and bool(self.forms)

    def set_translation(self, text):
        self.forms = [text] * (2 if self.numerus else 1)
        self.kind = None


class TsFile:
    def __init__(self):
        self.language = 'en'
        self.sourcelanguage = 'zh_CN'
        self.contexts = {}              # name -> [Message]

    def messages(self):
        for name in sorted(self.contexts):
            for message in self.contexts[name]:
                yield name, message

    def live_messages(self):
        for name, message in self.messages():
            if message.kind not in ('vanished', 'obsolete'):
                yield name, message


def _element_text(element):
    """Text of an element with lupdate's <byte value="xN"/> for control characters."""
    if element is None:
        return None
    parts = [element.text or '']
    for child in element:
        if child.tag == 'byte':
            value = child.get('value', '')
            parts.append(chr(int(value[1:], 16) if value.startswith('x') else int(value)))
        parts.append(child.tail or '')
    return ''.join(parts)


def read_ts(path):
    ts = TsFile()
    root = ET.parse(path).getroot()
    ts.language = root.get('language', 'en')
    ts.sourcelanguage = root.get('sourcelanguage', 'zh_CN')
    for context in root.findall('context'):
        name = context.findtext('name') or ''
        messages = ts.contexts.setdefault(name, [])
        for m in context.findall('message'):
            message = Message(_element_text(m.find('source')) or '', _element_text(m.find('comment')),
                              m.get('numerus') == 'yes')
            message.extracomment = _element_text(m.find('extracomment'))
            message.translatorcomment = _element_text(m.find('translatorcomment'))
            t = m.find('translation')
            if t is None:
                message.forms, message.kind = [''], 'unfinished'
            else:
                forms = t.findall('numerusform')
                message.forms = [_element_text(f) or '' for f in forms] if forms else [_element_text(t) or '']
                message.kind = t.get('type')
            messages.append(message)
    return ts


def _escape(text):
    out = []
    for c in text:
        if c == '&':
            out.append('&amp;')
        elif c == '<':
            out.append('&lt;')
        elif c == '>':
            out.append('&gt;')
        elif c == '"':
            out.append('&quot;')
        elif c == "'":
            out.append('&apos;')
        elif ord(c) < 0x20 and c not in '\n\t':
            out.append('<byte value="x%x"/>' % ord(c))
        else:
            out.append(c)
    return ''.join(out)


def write_ts(ts, path):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>',
             '<TS version="2.1" language="%s" sourcelanguage="%s">' % (ts.language, ts.sourcelanguage)]
    for name in sorted(ts.contexts):
        messages = ts.contexts[name]
        if not messages:
            continue
        lines.append('<context>')
        lines.append('    <name>%s</name>' % _escape(name))
        for m in messages:
            lines.append('    <message%s>' % (' numerus="yes"' if m.numerus else ''))
            lines.append('        <source>%s</source>' % _escape(m.source))
            if m.comment is not None:
                lines.append('        <comment>%s</comment>' % _escape(m.comment))
            if m.extracomment is not None:
                lines.append('        <extracomment>%s</extracomment>' % _escape(m.extracomment))
            if m.translatorcomment is not None:
                lines.append('        <translatorcomment>%s</translatorcomment>' % _escape(m.translatorcomment))
            kind = ' type="%s"' % m.kind if m.kind else ''
            if m.numerus:
                lines.append('        <translation%s>' % kind)
                for form in m.forms or ['']:
                    lines.append('            <numerusform>%s</numerusform>' % _escape(form))
                lines.append('        </translation>')
            else:
                lines.append('        <translation%s>%s</translation>' % (kind, _escape(m.translation)))
            lines.append('    </message>')
        lines.append('</context>')
    lines.append('</TS>')
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


# ---------------------------------------------------------------- dictionaries

def _unescape_field(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}.get(m.group(1), '\\' + m.group(1)),
                  text)


def read_dictionary(path):
    """zh TAB en per line, `\\n` `\\t` `\\\\` escaped: {zh: en}."""
    entries = {}
    with open(path, encoding='utf-8') as f:
        for raw in f:
            raw = raw.rstrip('\n').rstrip('\r')
            if not raw or '\t' not in raw:
                continue
            zh, en = raw.split('\t', 1)
            entries[_unescape_field(zh)] = _unescape_field(en)
    return entries


# ---------------------------------------------------------------- checks

def translation_problems(message):
    """What is wrong with one live message's translation, or []."""
    problems = []
    if not message.finished():
        problems.append('unfinished' if any(message.forms) else 'no translation')
        return problems
    for form in message.forms:
        if has_han(form):
            problems.append('Chinese in the translation')
            break
    if message.numerus:
        # a plural form may drop the count (English "one item")
        wanted = [p for p in placeholders(message.source) if p != '%n']
        for form in message.forms:
            if [p for p in placeholders(form) if p != '%n'] != wanted:
                problems.append('placeholders differ')
                break
    elif placeholders(message.source) != placeholders(message.translation):
        problems.append('placeholders differ')
    return problems
