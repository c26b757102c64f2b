#!/usr/bin/env python3
"""Validates JSON files against a JSON Schema: validate-json.py SCHEMA FILE...

Prints each file's first problems and exits 1 when any file does not
validate, 2 when a file is no JSON at all.
"""
import json
import sys

import jsonschema


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator = jsonschema.Draft202012Validator(schema)
    status = 0
    for name in sys.argv[2:]:
        try:
            with open(name, encoding="utf-8") as document_file:
                document = json.load(document_file)
        except (OSError, ValueError) as failure:
            print(f"{name}: not JSON: {failure}", file=sys.stderr)
            return 2
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path))[:5]:
            place = "/".join(str(part) for part in error.path) or "(top)"
            print(f"{name}: {place}: {error.message}", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
