#!/usr/bin/python3
"""Whether two PDFs have the same pages: the same page count and, on every
page, the same words (pdftotext), whatever order the text is drawn in.
Times of day (the print time of the footer) are left out.

    same_pages.py A.pdf B.pdf      exit 0 when the same, 1 otherwise
"""

import re
import subprocess
import sys

TIME_OF_DAY = re.compile(r"^\d\d:\d\d:\d\d$")


def page_words(path):
    text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True, check=True).stdout
    return [sorted(word for word in page.split() if not TIME_OF_DAY.match(word)) for page in text.split("\f")]


def main():
    first, second = page_words(sys.argv[1]), page_words(sys.argv[2])
    differing = [number for number, (a, b) in enumerate(zip(first, second), start=1) if a != b]
    if len(first) != len(second) or differing:
        print(f"páginas: {len(first) - 1} e {len(second) - 1}; diferentes: {differing[:10]}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
