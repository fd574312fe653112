#!/usr/bin/env python3
"""Prints a deb-src entry (deb822) for every Debian binary entry in APT's source
files: the same URIs, suites, components and key. Other repositories (vendors'
mirrors without source indices) are left out: an entry they cannot serve would
make every `apt-get update` fail.
Usage: source-entries.py FILE..."""
import re
import sys


def debian_uri(uri):
    return re.search(r"://[^/]*debian\.(org|net)/", uri + "/") is not None


def stanzas(text):
    """Yields the fields of each deb822 stanza of a .sources file."""
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        key = None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                # a continuation line (an inline key's armour): kept as it is
                fields[key] += "\n" + line
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields:
            yield fields


def one_line_entries(text):
    """Yields the fields of each `deb [options] URI SUITE COMPONENT...` line."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        match = re.match(r"^deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if not match:
            continue
        fields = {"types": "deb", "uris": match.group(2), "suites": match.group(3),
                  "components": match.group(4)}
        for option in (match.group(1) or "").split():
            name, _, value = option.partition("=")
            if name == "signed-by":
                fields["signed-by"] = value
        yield fields


def main(paths):
    seen = set()
    out = []
    for path in paths:
        try:
            text = open(path, encoding="utf-8").read()
        except OSError:
            continue
        entries = stanzas(text) if path.endswith(".sources") else one_line_entries(text)
        for fields in entries:
            if "deb" not in fields.get("types", "").split():
                continue
            if fields.get("enabled", "yes").lower() == "no":
                continue
            uris = [u for u in fields.get("uris", "").split() if debian_uri(u)]
            fields["suites"] = " ".join(fields.get("suites", "").split())
            fields["components"] = " ".join(fields.get("components", "").split())
            if not uris:
                continue
            key = (" ".join(uris), fields.get("suites", ""), fields.get("components", ""))
            if key in seen:
                continue
            seen.add(key)
            stanza = ["Types: deb-src", "URIs: " + " ".join(uris),
                      "Suites: " + fields.get("suites", "")]
            if fields.get("components"):
                stanza.append("Components: " + fields["components"])
            if fields.get("signed-by"):
                stanza.append("Signed-By: " + fields["signed-by"])
            out.append("\n".join(stanza))
    if out:
        print("\n\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
