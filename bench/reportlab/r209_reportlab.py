#!/usr/bin/python3
"""The R209 report drawn with ReportLab, for comparing the speed of `r209 pdf`
with a Python ReportLab program that produces the same pages.

Reads the report rows as `r209 rows` writes them (CSV) and draws the same
layout as reports/r209/R209ReportLayout.cpp: A4 portrait, 6.35 mm margins,
Liberation Sans, the page header with the logo and the parameter captions,
one block per order (repeated at the top of each further page of the order),
a line per row with the product columns on the first row of their group
only, totals per product, SIF code and order, the grand total and the page
footer. Pages break where `r209 pdf` breaks them: every group is kept
together on one page where it fits, and the heights of bands and wrapped
text are the same, so both give the same number of pages.

    r209_reportlab.py ROWS.csv OUT.pdf --company TEXT --period TEXT
                      [--manifest TEXT] [--order TEXT] [--user NAME]
                      [--logo FILE.png] [--printed "DD/MM/YYYY HH:MM:SS"]

Prints the page count. Needs Debian's python3-reportlab (bench only).
"""

import argparse
import csv
import datetime
import functools
import math
import sys

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen.canvas import Canvas

FONT_FOLDER = "/usr/share/fonts/truetype/liberation2/"
FONTS = {
    "regular": ("LiberationSans", "LiberationSans-Regular.ttf"),
    "bold": ("LiberationSans-Bold", "LiberationSans-Bold.ttf"),
    "italic": ("LiberationSans-Italic", "LiberationSans-Italic.ttf"),
}

# Page, in millimetres; positions are from the left margin and the band's top.
PAGE_WIDTH, PAGE_HEIGHT = 210.0, 297.0
MARGIN = 6.35
FULL_WIDTH = 197.3
PAGE_HEADER_HEIGHT = 37.0
PAGE_FOOTER_HEIGHT = 6.9
BODY_TOP = MARGIN + PAGE_HEADER_HEIGHT
BODY_BOTTOM = PAGE_HEIGHT - MARGIN - PAGE_FOOTER_HEIGHT
DETAIL_HEIGHT = 3.7
ORDER_HEADER_HEIGHT = 35.7
SUMMARY_HEIGHT = 6.9
# Outermost first: order, SIF code, product. Only the order has a header.
GROUP_FIELDS = ("SEQUENCIAL_PEDIDO", "CODIGO_SIF", "CODIGO_PRODUTO")
GROUP_HEADERS = (ORDER_HEADER_HEIGHT, 0.0, 0.0)
GROUP_FOOTERS = (7.9, 7.7, 7.1)
GROUP_CAPTIONS = ("Total Pedido", "Total SIF", "Total Produto")
EPSILON = 1e-6
# Text a little wider than its box still prints whole.
WIDTH_TOLERANCE = 0.05
LINE_POINTS = 0.75
PEN_MM = LINE_POINTS * 25.4 / 72.0
LIGHT_GREY = (238 / 255.0, 238 / 255.0, 238 / 255.0)
CORNER_RADIUS = 2.0

# Liberation Sans vertical metrics (hhea, units per em 2048), as a font
# engine without hinting reads them.
ASCENT = 1854 / 2048.0
LINE_HEIGHT = (1854 + 434) / 2048.0
LINE_SPACING = (1854 + 434 + 67) / 2048.0
MM_PER_POINT = 25.4 / 72.0

# Heading, alignment, field, left, width, heading width, format.
COLUMNS = (
    ("SIF", "right", "CODIGO_SIF", 1.3, 7.4, 7.4, ""),
    ("Produto", "right", "CODIGO_PRODUTO", 9.8, 11.6, 11.6, ""),
    ("Descrição", "left", "DESCRICAO_PRODUTO", 22.2, 35.5, 35.5, ""),
    ("Data Abate", "left", "DATA_ABATE", 58.5, 15.3, 15.3, "date"),
    ("Validade", "left", "DATA_VALIDADE", 74.9, 15.3, 15.3, "date"),
    ("Prod./Embalagem", "left", "DATA_PRODUCAO", 91.0, 15.3, 25.4, "date"),
    ("Rastreabilidade", "left", "RASTREABILIDADE", 117.0, 24.6, 24.6, ""),
    ("Volumes", "right", "QUANTIDADE", 143.1, 13.2, 13.2, "whole"),
    ("Peso Líquido", "right", "PESO_LIQUIDO", 157.4, 19.1, 19.1, "weight"),
    ("Peso Bruto", "right", "PESO_BRUTO", 177.3, 19.1, 19.1, "weight"),
)
PRODUCT_FIELDS = ("CODIGO_SIF", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO")
# Text columns: a value wider than its box is cut; numbers and dates print whole.
TEXT_FIELDS = {"CLIENTE_CNPJ", "CLIENTE_IE_RG", "PLACA_VEICULO", "RASTREABILIDADE"}
SUM_FIELDS = (("QUANTIDADE", 156.4, "whole"), ("PESO_LIQUIDO", 176.5, "weight"), ("PESO_BRUTO", 196.3, "weight"))


def number_text(value, decimals):
    """pt_BR with thousands grouping: 1.234,567; rounded half away from zero."""
    scale = 10 ** decimals
    rounded = math.floor(abs(value) * scale + 0.5) / scale
    text = f"{rounded:,.{decimals}f}".replace(",", "_").replace(".", ",").replace("_", ".")
    return "-" + text if value < 0 and rounded != 0 else text


def plain_number(text):
    """A number without a display format: as the database gave it, no grouping."""
    if not text:
        return ""
    value = float(text)
    return str(int(value)) if value == int(value) else text.replace(".", ",")


def day_text(text):
    """'2024-03-05 00:00:00' as 05/03/2024."""
    return f"{text[8:10]}/{text[5:7]}/{text[0:4]}" if text else ""


def formatted(value, kind):
    if not value:
        return ""
    if kind == "date":
        return day_text(value)
    if kind == "whole":
        return number_text(float(value), 0)
    if kind == "weight":
        return number_text(float(value), 3)
    return value


class Metrics:
    def __init__(self):
        for name, file in FONTS.values():
            pdfmetrics.registerFont(TTFont(name, FONT_FOLDER + file))

    @staticmethod
    @functools.lru_cache(maxsize=None)
    def width(font, size, text):
        return pdfmetrics.stringWidth(text, font, size) * MM_PER_POINT

    def cut(self, font, size, text, width):
        low, high = 0, len(text)
        while low < high:
            middle = (low + high + 1) // 2
            if self.width(font, size, text[:middle]) <= width:
                low = middle
            else:
                high = middle - 1
        return text[:low]

    @functools.lru_cache(maxsize=None)
    def wrap(self, font, size, text, width):
        """Lines of `text` in `width` mm: breaks at CR/LF, then at the last
        space that fits, inside a word only when one word is too wide."""
        lines = []
        for paragraph in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
            rest = paragraph
            while self.width(font, size, rest) > width:
                fitting = self.cut(font, size, rest, width)
                break_at = fitting.rfind(" ")
                resume = break_at + 1
                if break_at <= 0:
                    break_at = max(len(fitting), 1)
                    resume = break_at
                lines.append(rest[:break_at])
                rest = rest[resume:].lstrip(" ")
                if not rest:
                    break
            else:
                lines.append(rest)
        return tuple(lines)


class R209Pages:
    def __init__(self, rows, out, captions, logo):
        self.rows = rows
        self.captions = captions
        self.logo = logo
        self.metrics = Metrics()
        self.canvas = Canvas(out, pagesize=A4, pageCompression=1)
        self.canvas.setTitle("R209 - Rastreabilidade Expedição")
        self.canvas.setSubject("Rastreabilidade Expedição")
        self.canvas.setCreator("R209")
        self.current_font = None
        self.levels = len(GROUP_FIELDS)
        count = len(rows)
        self.break_level = [0] * (count + 1)
        for row in range(1, count):
            level = self.levels
            for m, field in enumerate(GROUP_FIELDS):
                if rows[row][field] != rows[row - 1][field]:
                    level = m
                    break
            self.break_level[row] = level
        self.detail_heights = {}
        self.group_open = [False] * self.levels
        self.sums = [[0.0, 0.0, 0.0] for _ in range(self.levels + 1)]
        self.pages = 0
        self.y = 0.0
        self.page_has_body = False

    # Drawing, in millimetres from the page's top left corner.
    def text(self, style, size, x, top, text):
        font = FONTS[style][0]
        if (font, size) != self.current_font:
            self.canvas.setFont(font, size)
            self.current_font = (font, size)
        self.canvas.drawString((MARGIN + x) * mm, (PAGE_HEIGHT - top - ASCENT * size * MM_PER_POINT) * mm, text)

    def line_text(self, style, size, left, width, top, text, align="left", cut=False):
        if not text:
            return
        font = FONTS[style][0]
        shown_width = self.metrics.width(font, size, text)
        if cut and shown_width > width + WIDTH_TOLERANCE:
            text = self.metrics.cut(font, size, text, width + WIDTH_TOLERANCE)
            shown_width = self.metrics.width(font, size, text)
        x = left
        if align == "right":
            x = left + width - shown_width
        elif align == "center":
            x = left + (width - shown_width) / 2
        self.text(style, size, x, top, text)

    def rule(self, top):
        self.canvas.line(MARGIN * mm, (PAGE_HEIGHT - top) * mm, (MARGIN + FULL_WIDTH) * mm, (PAGE_HEIGHT - top) * mm)

    def rectangle(self, left, top, width, height, rounded=False):
        x, y = (MARGIN + left) * mm, (PAGE_HEIGHT - top - height) * mm
        self.canvas.setFillColorRGB(*LIGHT_GREY)
        if rounded:
            self.canvas.setLineWidth(0.5)
            self.canvas.roundRect(x, y, width * mm, height * mm, CORNER_RADIUS * mm, stroke=1, fill=1)
            self.canvas.setLineWidth(LINE_POINTS)
        else:
            self.canvas.rect(x, y, width * mm, height * mm, stroke=0, fill=1)
        self.canvas.setFillColorRGB(0, 0, 0)

    # Bands.
    def page_header(self, top):
        if self.logo:
            self.canvas.drawImage(self.logo, (MARGIN + 3.2) * mm, (PAGE_HEIGHT - top - 1.1 - 16.7) * mm,
                                  37.3 * mm, 16.7 * mm, preserveAspectRatio=False)
        self.line_text("bold", 16, 125.1, 70.9, top + 11.4, "Rastreabilidade Expedição", "right")
        self.rule(top + 18.3 + PEN_MM / 2)
        for label, caption, at in (("Empresa:", "company", 19.3), ("Período:", "period", 23.3),
                                   ("Romaneio:", "manifest", 27.3), ("Pedido:", "order", 31.2)):
            self.line_text("italic", 8, 1.1, 19.0, top + at, label, "right")
            self.line_text("regular", 8, 21.4, 160.0, top + at, self.captions[caption])
        self.rectangle(185.8, top + 30.4, 11.4, 5.8)
        self.line_text("bold", 11, 185.8, 11.4, top + 31.2, "R209", "right")
        self.rule(top + 37.0 - PEN_MM / 2)

    def order_header(self, top, row):
        values = self.rows[row]
        for label, field, right, left, width in (("CNPJ", "CLIENTE_CNPJ", 14.8, 16.1, 36.0),
                                                 ("Inscrição Estadual", "CLIENTE_IE_RG", 79.4, 80.7, 36.0),
                                                 ("Placa", "PLACA_VEICULO", 126.7, 128.1, 27.2)):
            self.line_text("bold", 8, max(0.0, right - 30.0), min(30.0, right), top + 4.8, label, "right")
            self.line_text("regular", 8, left, width, top + 4.8, values[field], cut=True)
        self.line_text("bold", 8, 0.0, 14.8, top + 13.2, "Cliente", "right")
        customer = values["CLIENTE_DESCRICAO"]
        if customer:
            lines = self.metrics.wrap(FONTS["regular"][0], 8, customer, 139.2 + WIDTH_TOLERANCE)
            spacing = LINE_SPACING * 8 * MM_PER_POINT
            printed = 1
            while printed < len(lines) and printed * spacing + LINE_HEIGHT * 8 * MM_PER_POINT <= 12.2 + WIDTH_TOLERANCE:
                printed += 1
            for i, line in enumerate(lines[:printed]):
                if line:
                    self.text("regular", 8, 16.1, top + 13.2 + i * spacing, line)
        self.rectangle(159.3, top + 2.4, 37.8, 25.4, rounded=True)
        for label, field, at, kind in (("Pedido", "SEQUENCIAL_PEDIDO", 4.8, "number"),
                                       ("Documento", "NOTA_SAIDA", 9.0, "number"),
                                       ("Emissão", "DATA_EMISSAO", 13.2, "date"),
                                       ("Saída", "DATA_SAIDA", 17.5, "date"),
                                       ("Entrega", "DATA_ENTREGA", 21.7, "date")):
            self.line_text("regular", 8, 160.8, 17.0, top + at, label, "right")
            value = plain_number(values[field]) if kind == "number" else day_text(values[field])
            self.line_text("bold", 8, 178.3, 17.2, top + at, value, "right")
        self.rule(top + 29.9 + PEN_MM / 2)
        for heading, align, _, left, _, heading_width, _ in COLUMNS:
            self.line_text("bold", 8, left, heading_width, top + 31.2, heading, align)
        self.rule(top + ORDER_HEADER_HEIGHT - PEN_MM / 2)

    def product_shown(self, row):
        try:
            return float(self.rows[row]["QUEBRA_PRODUTO"]) == 1
        except ValueError:
            return False

    def description_lines(self, row):
        text = self.rows[row]["DESCRICAO_PRODUTO"]
        return self.metrics.wrap(FONTS["regular"][0], 8, text, 35.5 + WIDTH_TOLERANCE) if text else ()

    def detail_height(self, row):
        height = self.detail_heights.get(row)
        if height is None:
            height = DETAIL_HEIGHT
            if self.product_shown(row):
                lines = self.description_lines(row)
                if lines:
                    needed = (len(lines) - 1) * LINE_SPACING * 8 * MM_PER_POINT + LINE_HEIGHT * 8 * MM_PER_POINT
                    height = max(height, 0.5 + needed)
            self.detail_heights[row] = height
        return height

    def detail(self, top, row):
        values = self.rows[row]
        shown = self.product_shown(row)
        for _, align, field, left, width, _, kind in COLUMNS:
            if field in PRODUCT_FIELDS and not shown:
                continue
            if field == "DESCRICAO_PRODUTO":
                for i, line in enumerate(self.description_lines(row)):
                    if line:
                        self.text("regular", 8, left, top + 0.5 + i * LINE_SPACING * 8 * MM_PER_POINT, line)
                continue
            text = formatted(values[field], kind) if kind else (
                values[field] if field in TEXT_FIELDS else plain_number(values[field]))
            self.line_text("regular", 8, left, width, top + 0.5, text, align, cut=field in TEXT_FIELDS)

    def totals(self, top, caption, sums):
        self.rule(top + PEN_MM / 2)
        self.line_text("bold", 8, 8.5, 23.0, top + 0.8, caption, "right")
        for (_, right, kind), value in zip(SUM_FIELDS, sums):
            self.line_text("bold", 8, right - 17.2, 17.2, top + 0.8, number_text(value, 0 if kind == "whole" else 3), "right")

    def page_footer(self, top, number):
        self.rule(top + PEN_MM / 2)
        self.line_text("regular", 8, 0.0, 50.0, top + 1.6, "R209 Sistemas")
        self.line_text("regular", 8, 93.4 - 40.0, 80.0, top + 1.6, self.captions["user"], "center")
        self.line_text("regular", 8, 137.1, 15.5, top + 1.6, "Emissão:")
        self.line_text("regular", 8, 152.9, 33.0, top + 1.6, self.captions["printed"])
        self.line_text("regular", 8, 186.3, 9.0, top + 1.6, "Pag.:")
        self.line_text("regular", 8, 195.3, 8.0, top + 1.6, str(number))

    # Pages: the same decisions as the report engine's page composer.
    def open_page(self, row):
        self.canvas.setLineWidth(LINE_POINTS)
        self.current_font = None
        self.y = MARGIN
        self.page_header(self.y)
        self.y += PAGE_HEADER_HEIGHT
        if self.group_open[0]:
            self.order_header(self.y, row)
            self.y += ORDER_HEADER_HEIGHT
        self.page_has_body = False

    def close_page(self):
        self.pages += 1
        self.page_footer(PAGE_HEIGHT - MARGIN - PAGE_FOOTER_HEIGHT, self.pages)
        self.canvas.showPage()

    def make_room(self, height, row):
        if self.page_has_body and self.y + height > BODY_BOTTOM + EPSILON:
            self.close_page()
            self.open_page(row)

    def placed(self, height, drawn=True):
        self.y += height
        if height > 0 or drawn:
            self.page_has_body = True

    def fresh_page_room(self, level):
        return BODY_BOTTOM - (BODY_TOP + sum(GROUP_HEADERS[:level]))

    def group_end(self, level, row):
        end = row + 1
        while end < len(self.rows) and self.break_level[end] > level:
            end += 1
        return end

    def group_height(self, level, row, limit):
        end = self.group_end(level, row)
        height = GROUP_HEADERS[level]
        for k in range(row, end):
            for m in range(max(level + 1, self.break_level[k]), self.levels):
                height += GROUP_HEADERS[m]
            height += self.detail_height(k)
            for m in range(self.levels - 1, max(level + 1, self.break_level[k + 1]) - 1, -1):
                height += GROUP_FOOTERS[m]
            if height > limit + EPSILON:
                return height
        return height + GROUP_FOOTERS[level]

    def start_height(self, level, row):
        header = GROUP_HEADERS[level]
        if level + 1 >= self.levels:
            return header + self.detail_height(row)
        fresh = self.fresh_page_room(level + 1)
        inner = self.group_height(level + 1, row, fresh)
        if inner <= fresh + EPSILON:
            return header + inner
        return header + self.start_height(level + 1, row)

    def keep_together_breaks(self, level, row):
        room = BODY_BOTTOM - self.y
        fresh = self.fresh_page_room(level)
        whole = self.group_height(level, row, max(room, fresh))
        if whole <= room + EPSILON:
            return False
        if whole <= fresh + EPSILON:
            return True
        return self.start_height(level, row) > room + EPSILON

    def open_group(self, level, row):
        if self.page_has_body and self.keep_together_breaks(level, row):
            self.close_page()
            self.open_page(row)
        self.make_room(GROUP_HEADERS[level], row)
        if level == 0:
            self.order_header(self.y, row)
            self.placed(ORDER_HEADER_HEIGHT)
        self.group_open[level] = True

    def close_group(self, level, row):
        self.make_room(GROUP_FOOTERS[level], row)
        self.totals(self.y, GROUP_CAPTIONS[level], self.sums[level + 1])
        self.placed(GROUP_FOOTERS[level])
        self.sums[level + 1] = [0.0, 0.0, 0.0]
        self.group_open[level] = False

    def add_to_sums(self, row):
        values = self.rows[row]
        for i, (field, _, _) in enumerate(SUM_FIELDS):
            text = values[field]
            if text:
                value = float(text)
                for sums in self.sums:
                    sums[i] += value

    def draw(self):
        count = len(self.rows)
        if count == 0:
            # No rows: one blank page.
            self.canvas.showPage()
            self.canvas.save()
            return 1
        self.open_page(0)
        for row in range(count):
            for level in range(self.break_level[row], self.levels):
                self.open_group(level, row)
            height = self.detail_height(row)
            self.make_room(height, row)
            self.detail(self.y, row)
            self.placed(height)
            self.add_to_sums(row)
            for level in range(self.levels - 1, self.break_level[row + 1] - 1, -1):
                self.close_group(level, row)
        self.make_room(SUMMARY_HEIGHT, count - 1)
        self.totals(self.y, "Total Geral", self.sums[0])
        self.placed(SUMMARY_HEIGHT)
        self.close_page()
        self.canvas.save()
        return self.pages


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rows")
    parser.add_argument("out")
    parser.add_argument("--company", required=True)
    parser.add_argument("--period", required=True)
    parser.add_argument("--manifest", default="0 - < Todos >")
    parser.add_argument("--order", default="0 - < Todos >")
    parser.add_argument("--user", default="DEMO")
    parser.add_argument("--logo")
    parser.add_argument("--printed", default=datetime.datetime.now().strftime("%d/%m/%Y %H:%M:%S"))
    arguments = parser.parse_args()
    with open(arguments.rows, newline="", encoding="utf-8") as file:
        rows = list(csv.DictReader(file))
    captions = {"company": arguments.company, "period": arguments.period, "manifest": arguments.manifest,
                "order": arguments.order, "user": arguments.user, "printed": arguments.printed}
    pages = R209Pages(rows, arguments.out, captions, arguments.logo).draw()
    print(f"{pages} páginas gravadas em {arguments.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
