#!/usr/bin/env python3
"""Writes the English account-set data from the Chinese seed files.

Run from the repository root:

    python3 database/tools/english/make_english_seeds.py [--import FILE_OR_FOLDER ...]

Reads database/tools/english/texts.tsv (Chinese TAB English, with \\n \\t \\\\
escaped the way the seed files escape them) and writes:

- database/seed/<Table>E.<part>.tsv for the metadata tables XTSqlData,
  XTSqlField, XTFCondition, XTModule and XTModuleGroup: the same rows and keys,
  captions and names in English; a statement keeps its text except the literals
  whose value is shown (results of THEN/ELSE, constant output columns, function
  arguments), while literals compared with stored data stay, since both
  editions store the same codes;
- database/seed/english/<file>: the English copy of every other seed file with
  Chinese texts (default print templates, code lists, settings), loaded instead
  of the Chinese file by the English edition; pos/seed/english/<file> likewise
  for the till's local store.

--import adds the entries of dictionaries (same format) to texts.tsv first,
keeping only the texts the seeds need. Texts missing from texts.tsv are listed
in database/tools/english/missing.txt and stay Chinese in the files written;
the run then ends with status 1.
"""
import base64
import glob
import os
import re
import sys

SEED = 'database/seed'
TILL_SEED = 'pos/seed'
HERE = 'database/tools/english'
TEXTS = os.path.join(HERE, 'texts.tsv')
MISSING = os.path.join(HERE, 'missing.txt')
METADATA = ('XTSqlData', 'XTSqlField', 'XTFCondition', 'XTModule', 'XTModuleGroup')
# Columns holding shown texts, per metadata table (statements are handled apart).
CAPTIONS = {
    'XTSqlData': ('Name',),
    'XTSqlField': ('SqCFieldName', 'CClientName'),
    'XTFCondition': ('CFieldName',),
    'XTModule': ('ModuleName',),
    'XTModuleGroup': ('GropName',),
}
# The named-SQL editor's type list reads these words in the English edition.
DATA_TYPES = {'单据': 'Bill', '基本资料': 'Basic Data', '报表': 'Report', '资料选择': 'Choose Data'}
# Columns of other seed files that hold codes or statements, never shown texts.
NOT_SHOWN = {'DataSql', 'TableSQL', 'ProceViewSQL', 'AsRightName', 'FunName', 'BillName', 'PreNo'}
HAN = re.compile(r'[\u4e00-\u9fff]')


def unesc(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == '\\' and i + 1 < len(s):
            out.append({'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}.get(s[i + 1], '\\' + s[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def esc(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


def read_dictionary(path):
    out = {}
    with open(path, encoding='utf-8') as f:
        for line in f.read().split('\n'):
            if not line or line.startswith('#') or '\t' not in line:
                continue
            zh, en = line.split('\t', 1)
            zh, en = unesc(zh), unesc(en)
            if zh and en and not HAN.search(en):
                out[zh] = en
    return out


class Texts:
    def __init__(self, known):
        self.known = known
        self.used = set()
        self.missing = set()

    def __call__(self, zh):
        """The English of a shown text; texts without Chinese pass as they are."""
        if not HAN.search(zh):
            return zh
        if zh in self.known:
            self.used.add(zh)
            return self.known[zh]
        core = zh.strip()
        if core != zh and core in self.known:
            self.used.add(core)
            lead = zh[:len(zh) - len(zh.lstrip())]
            trail = zh[len(zh.rstrip()):]
            return lead + self.known[core] + trail
        self.missing.add(zh)
        return zh

    def template_text(self, zh):
        """A template's text: bracketed expressions stay, the rest is English.
        Chinese variable names inside brackets are translated like the names the
        windows pass ([操作员] -> [Operator])."""
        if not HAN.search(zh):
            return zh
        parts = re.split(r'(\[[^\]]*\])', zh)
        expressions = []
        for i, p in enumerate(parts):
            if i % 2:
                inner = p[1:-1]
                # A variable named in Chinese takes the English edition's name.
                if HAN.search(inner) and re.fullmatch(r'\w+', inner):
                    p = '[' + self(inner) + ']'
                parts[i] = p
                expressions.append(p)
        if zh in self.known:
            # The dictionary's wording, its expressions put back as they must read.
            self.used.add(zh)
            found = re.split(r'(\[[^\]]*\])', self.known[zh])
            if len(found) == len(parts):
                return ''.join(expressions[i // 2] if i % 2 else p for i, p in enumerate(found))
        return ''.join(p if i % 2 else self(p) for i, p in enumerate(parts))


# ---------------------------------------------------------------------------
# Seed files


def read_seed(path):
    """(comment lines, header, rows) with fields still escaped."""
    lines = open(path, encoding='utf-8').read().split('\n')
    comments, header, rows = [], None, []
    for line in lines:
        if header is None:
            if line.startswith('#') or not line.strip():
                comments.append(line)
                continue
            header = line.split('\t')
            continue
        if line:
            rows.append(line.split('\t'))
    return comments, header, rows


def write_seed(path, comments, header, rows):
    text = '\n'.join(comments + ['\t'.join(header)] + ['\t'.join(r) for r in rows]) + '\n'
    old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
    if old != text:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


def map_field(value, fn):
    if value == '\\N':
        return value
    return esc(fn(unesc(value)))


# ---------------------------------------------------------------------------
# Statements

LITERAL = re.compile(r"'((?:[^']|'')*)'")
TOKEN_BEFORE = re.compile(r'(\w+|[^\w\s])\s*$')
COMPARE = {'=', '<', '>', 'LIKE'}


def _prev_token(sql, pos):
    m = TOKEN_BEFORE.search(sql[:pos])
    return (m.group(1).upper(), m.start(1)) if m else ('', 0)


def _open_paren(sql, pos):
    """Position of the innermost '(' still open at pos (literals skipped), or -1."""
    depth, i, stack = 0, 0, []
    while i < pos:
        c = sql[i]
        if c == "'":
            j = i + 1
            while j < len(sql):
                if sql[j] == "'" and (j + 1 >= len(sql) or sql[j + 1] != "'"):
                    break
                j += 2 if sql[j] == "'" else 1
            i = j + 1
            continue
        if c == '(':
            stack.append(i)
        elif c == ')' and stack:
            stack.pop()
        i += 1
    return stack[-1] if stack else -1


def _column_before(sql, pos):
    """The column name (without its qualifier) that ends just before pos."""
    m = re.search(r'(\w+)\s*$', sql[:pos])
    return m.group(1).lower() if m else ''


def literal_roles(sql):
    """[(match, role, column)] for the Chinese literals of a statement; role is
    'shown' or 'compared' (column: the compared column's name)."""
    out = []
    for m in LITERAL.finditer(sql):
        if not HAN.search(m.group(1)):
            continue
        tok, tokpos = _prev_token(sql, m.start())
        role, column = 'shown', ''
        paren = _open_paren(sql, m.start())
        if paren >= 0 and _prev_token(sql, paren)[0] == 'IN':
            inpos = _prev_token(sql, paren)[1]
            before, bpos = _prev_token(sql, inpos)
            if before == 'NOT':
                inpos = bpos
            role, column = 'compared', _column_before(sql, inpos)
        elif tok in COMPARE:
            opstart = tokpos
            while opstart > 0 and sql[opstart - 1] in '<>!=':
                opstart -= 1
            role, column = 'compared', _column_before(sql, opstart)
        elif tok == 'WHEN':
            role = 'compared'
        elif re.match(r"\s*(=|<>|!=|<|>|LIKE\b)", sql[m.end():], re.I):
            role = 'compared'
        out.append((m, role, column))
    return out


def shown_aliases(sql, roles):
    """Names of the output columns that carry shown Chinese literals."""
    names = set()
    for m, role, _ in roles:
        if role != 'shown':
            continue
        rest = sql[m.end():]
        a = re.match(r'\s+AS\s+(\w+)', rest, re.I)
        if not a:
            a = re.match(r"(?:[^()']|'(?:[^']|'')*')*?\bEND\s+AS\s+(\w+)", rest, re.I | re.S)
        if a:
            names.add(a.group(1).lower())
    return names


def translate_statement(sql, tr):
    roles = literal_roles(sql)
    derived = shown_aliases(sql, roles)
    out, last = [], 0
    for m, role, column in roles:
        if role == 'compared' and column not in derived:
            continue
        value = m.group(1).replace("''", "'")
        out.append(sql[last:m.start()])
        out.append("'" + tr(value).replace("'", "''") + "'")
        last = m.end()
    out.append(sql[last:])
    return ''.join(out)


# ---------------------------------------------------------------------------
# Print templates


def translate_template(xml, tr):
    def attr(m):
        value = html_unescape(m.group(2))
        return '%s="%s"' % (m.group(1), html_escape(tr.template_text(value), True))

    def node(m):
        return '>' + html_escape(tr.template_text(html_unescape(m.group(1))), False) + '<'

    xml = re.sub(r'\b(title|name)="([^"]*[\u4e00-\u9fff][^"]*)"', attr, xml)
    return re.sub(r'>([^<]*[\u4e00-\u9fff][^<]*)<', node, xml)


def html_unescape(s):
    s = re.sub(r'&#(\d+);', lambda m: chr(int(m.group(1))), s)
    s = re.sub(r'&#x([0-9a-fA-F]+);', lambda m: chr(int(m.group(1), 16)), s)
    return s.replace('&quot;', '"').replace('&apos;', "'").replace('&lt;', '<').replace('&gt;', '>').replace('&amp;', '&')


def html_escape(s, attribute):
    s = s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    if attribute:
        s = s.replace('"', '&quot;').replace('\n', '&#10;')
    return s


def translate_blob(value, tr):
    xml = base64.b64decode(value).decode('utf-8')
    if not HAN.search(xml):
        return value
    return base64.b64encode(translate_template(xml, tr).encode('utf-8')).decode('ascii')


# ---------------------------------------------------------------------------


def metadata_file(path, table, tr):
    comments, header, rows = read_seed(path)
    captions = {i for i, c in enumerate(header) if c in CAPTIONS[table]}
    for row in rows:
        for i, col in enumerate(header):
            if i in captions:
                row[i] = map_field(row[i], tr)
            elif col == 'DataSql':
                row[i] = map_field(row[i], lambda s: translate_statement(s, tr))
            elif col == 'DataType' and table == 'XTSqlData':
                row[i] = map_field(row[i], lambda s: DATA_TYPES.get(s) or tr(s))
    name = os.path.basename(path)
    out = os.path.join(SEED, table + 'E' + name[len(table):])
    note = ['# English copy of %s, written by %s/make_english_seeds.py.' % (name, HERE)]
    write_seed(out, note, header, rows)
    return out


def other_file(path, tr, folder=SEED):
    comments, header, rows = read_seed(path)
    shown = False
    for row in rows:
        for i, col in enumerate(header):
            if col in NOT_SHOWN or not HAN.search(row[i]) and col != 'Report':
                continue
            new = row[i]
            if col == 'Report':
                if row[i] != '\\N' and row[i]:
                    new = translate_blob(row[i], tr)
            else:
                new = map_field(row[i], tr)
            shown = True
            row[i] = new
    name = os.path.basename(path)
    out = os.path.join(folder, 'english', name)
    if not shown:
        return None
    note = ['# English copy of %s, written by %s/make_english_seeds.py.' % (name, HERE)]
    write_seed(out, note, header, rows)
    return out


def chinese_seed_files():
    for path in sorted(glob.glob(os.path.join(SEED, '*.tsv'))):
        table = os.path.basename(path).split('.')[0]
        if table.endswith('E') and table[:-1] in METADATA:
            continue
        yield path, table


def generate(tr):
    written = set()
    for path, table in chinese_seed_files():
        if table in METADATA:
            written.add(metadata_file(path, table, tr))
        elif HAN.search(open(path, encoding='utf-8').read()) or table == 'XTReport':
            out = other_file(path, tr)
            if out:
                written.add(out)
    # The till's local store: its function keys' descriptions.
    for path in sorted(glob.glob(os.path.join(TILL_SEED, '*.tsv'))):
        if HAN.search(open(path, encoding='utf-8').read()):
            out = other_file(path, tr, TILL_SEED)
            if out:
                written.add(out)
    # Files whose Chinese source is gone go too.
    for path in glob.glob(os.path.join(SEED, '*E.*tsv')) + glob.glob(os.path.join(SEED, '*E.tsv')) \
            + glob.glob(os.path.join(SEED, 'english', '*.tsv')) + glob.glob(os.path.join(TILL_SEED, 'english', '*.tsv')):
        table = os.path.basename(path).split('.')[0]
        if (table[:-1] in METADATA or 'english' in path) and path not in written:
            os.remove(path)
    return written


def main(argv):
    imports = []
    args = argv[1:]
    while args:
        a = args.pop(0)
        if a == '--import' and args:
            imports.append(args.pop(0))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    known = read_dictionary(TEXTS) if os.path.exists(TEXTS) else {}
    imported = {}
    for source in imports:
        files = sorted(glob.glob(os.path.join(source, '*.tsv'))) if os.path.isdir(source) else [source]
        for f in files:
            imported.update(read_dictionary(f))
    # First pass with everything known, to learn which texts the seeds need.
    everything = dict(known)
    everything.update(imported)
    probe = Texts(everything)
    generate(probe)
    needed = probe.used
    final = {zh: everything[zh] for zh in needed}
    with open(TEXTS, 'w', encoding='utf-8') as f:
        f.write('# Chinese TAB English texts of the seed files; see make_english_seeds.py.\n')
        for zh in sorted(final):
            f.write(esc(zh) + '\t' + esc(final[zh]) + '\n')
    tr = Texts(final)
    written = generate(tr)
    missing = sorted(tr.missing)
    with open(MISSING, 'w', encoding='utf-8') as f:
        f.write('# Seed texts without English in texts.tsv (they stay Chinese until added).\n')
        for zh in missing:
            f.write(esc(zh) + '\n')
    print('%d files written, %d texts known, %d missing' % (len(written), len(final), len(missing)),
          file=sys.stderr)
    if missing:
        print('missing texts (see %s):' % MISSING, file=sys.stderr)
        for zh in missing[:40]:
            print('  ' + esc(zh), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
