#!/usr/bin/env bash
# Builds the player's manual doc/doku.pdf from doc/doku.ms (groff, ms macros,
# tables through tbl, UTF-8 input through preconv).
set -euo pipefail
cd "$(dirname "$0")/../doc"
# A fixed date keeps the PDF the same from build to build.
export SOURCE_DATE_EPOCH=1767225600
groff -ms -t -k -K utf8 -Tpdf -P-pa4 doku.ms > doku.pdf
