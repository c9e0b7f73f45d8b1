#!/usr/bin/env python3
"""Writes the desktop's pictures into desktop/Image/ from the Adwaita icon
theme Debian ships (package adwaita-icon-theme; CC-BY-SA-3.0 or LGPL-3).

Run from the repository root: python3 desktop/tools/make_images.py
Needs the icon theme only. The banner MainTop.jpg and the work area's MainBack.jpg are plain gradients written
here in the PNG format (the program reads a picture by its content, so any
format it knows may stand under that name).
"""
import os
import struct
import zlib
import re
import shutil
import sys

THEME = '/usr/share/icons/Adwaita'
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'Image')
TILES = os.path.join(ROOT, 'DeskTiles.cpp')
MENU = os.path.join(ROOT, '..', 'foundation', 'mainwindow', 'MainMenuTable.cpp')


def icon(name, size=48):
    for sub in ('legacy', 'places', 'mimetypes', 'devices', 'status', 'emblems'):
        p = os.path.join(THEME, '%dx%d' % (size, size), sub, name + '.png')
        if os.path.exists(p):
            return p
    if size != 48:
        return icon(name, 48)
    sys.exit('missing icon ' + name)


# Caption words -> icon, first match wins.
RULES = [
    ('计算器', 'accessories-calculator'), ('备份', 'drive-harddisk'), ('恢复', 'document-revert'),
    ('密码', 'dialog-password'), ('日志', 'text-x-generic'), ('重建', 'view-refresh'), ('重算', 'view-refresh'),
    ('切换操作员', 'system-users'), ('切换帐套', 'network-server'), ('帐套', 'network-server'),
    ('操作员', 'system-users'), ('模块列', 'preferences-desktop'), ('公告', 'dialog-information'),
    ('备忘', 'x-office-calendar'), ('OA', 'mail-send'), ('PDA', 'pda'), ('手机', 'pda'),
    ('参数', 'preferences-system'), ('设置', 'preferences-system'), ('导入', 'document-open'),
    ('价格分析', 'x-office-presentation'), ('分析', 'x-office-presentation'), ('报警', 'dialog-warning'),
    ('汇总', 'x-office-spreadsheet'), ('明细', 'x-office-spreadsheet'), ('统计', 'x-office-spreadsheet'),
    ('报表', 'x-office-spreadsheet'), ('类别', 'folder'), ('级别', 'folder'), ('客户', 'x-office-address-book'),
    ('供应商', 'x-office-address-book'), ('员工', 'contact-new'), ('收银员', 'contact-new'),
    ('导购员', 'contact-new'), ('部门', 'system-users'), ('仓库', 'package-x-generic'),
    ('库存', 'package-x-generic'), ('商品', 'emblem-package'), ('品牌', 'starred'), ('会员卡', 'emblem-favorite'),
    ('储值卡', 'emblem-favorite'), ('零售', 'printer'), ('柜组', 'system-users'), ('日结', 'task-due'),
    ('银行', 'emblem-documents'), ('费用', 'emblem-documents'), ('收入', 'emblem-documents'),
    ('付款', 'emblem-documents'), ('收款', 'emblem-documents'), ('单位', 'user-home'), ('结算', 'emblem-documents'),
    ('科目', 'emblem-documents'), ('计划', 'x-office-calendar'), ('MRP', 'system-run'), ('物料', 'emblem-package'),
    ('盘点', 'edit-find'), ('单', 'x-office-document'),
]


def menu_captions():
    text = open(MENU, encoding='utf-8').read()
    out = {}
    for m in re.finditer(r'(?:sub|win|cmd)\("([^"]+)", TR\("([^"]*)"\)', text):
        out[m.group(1).lower()] = m.group(2)
    return out


def tiles():
    text = open(TILES, encoding='utf-8').read()
    for m in re.finditer(r'\{"(Tfrm\w+)", "([^"]+)",((?:\s*"[^"]*")+)\}', text):
        folder = m.group(2).replace('\\\\', '/')
        body = ''.join(re.findall(r'"([^"]*)"', m.group(3)))
        for part in body.split(';'):
            words = part.split()
            if not words:
                continue
            pos, target = int(words[0]), words[1]
            yield folder, pos, target.split('>')[0], '>' in target


def write_gradient(path, width, height, top, bottom):
    rows = []
    for y in range(height):
        t = y / (height - 1)
        px = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom))
        rows.append(b'\x00' + px * width)
    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    captions = menu_captions()
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.makedirs(OUT)
    fixed = {'acxtuseraa': 'user-home', 'acjbjxc': 'emblem-package', 'acjbxtreport': 'x-office-presentation'}
    for folder, pos, name, detail in tiles():
        caption = captions.get(name.lower(), '')
        chosen = fixed.get(name.lower())
        if not chosen and detail:
            chosen = 'folder-open'
        if not chosen:
            chosen = next((i for w, i in RULES if w in caption), 'x-office-document')
        target = os.path.join(OUT, folder, '%d.png' % pos)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(icon(chosen), target)
    banner = {'NET': 'web-browser', 'QQ': 'user-available', 'Help': 'help-browser', 'bbs': 'mail-message-new',
              'Color': 'preferences-desktop-theme'}
    for name, src in banner.items():
        shutil.copyfile(icon(src), os.path.join(OUT, name + '.png'))
        shutil.copyfile(icon(src, 256),
                        os.path.join(OUT, name + '1.png'))
    write_gradient(os.path.join(OUT, 'MainTop.jpg'), 1000, 72, (0x1f, 0x5f, 0x9f), (0x6f, 0xa8, 0xdc))
    # The picture behind the main window's work area, stretched over it.
    write_gradient(os.path.join(OUT, 'MainBack.jpg'), 64, 768, (0xdc, 0xe8, 0xf4), (0x9f, 0xbf, 0xdf))
    groups = ['user-home', 'x-office-address-book', 'printer', 'document-send', 'mail-send', 'package-x-generic',
              'system-users', 'emblem-documents', 'x-office-spreadsheet', 'web-browser', 'pda',
              'preferences-system', 'applications-utilities']
    os.makedirs(os.path.join(OUT, 'Dico'))
    for i, g in enumerate(groups):
        shutil.copyfile(icon(g, 24), os.path.join(OUT, 'Dico', '%02d.png' % (i + 1)))
    with open(os.path.join(OUT, 'LICENSE.txt'), 'w', encoding='utf-8') as f:
        f.write('The pictures of this folder (but MainTop.jpg and MainBack.jpg, plain gradients) are icons of the\n'
                'Adwaita icon theme as Debian ships it (package adwaita-icon-theme), by the GNOME\n'
                'Project, licensed under the Creative Commons Attribution-Share Alike 3.0 United\n'
                'States License or the GNU LGPL v3; the hover pictures (<name>1.png) are the same\n'
                'icons in a larger size. Replace any of them in the Image folder of the home folder to change the\n'
                'desktop\'s look.\n')


if __name__ == '__main__':
    main()
