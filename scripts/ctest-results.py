#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the JUnit file of a CTest run (ctest --output-junit FILE) and prints one line a test, for the
# summary of test.sh:
#     passed NAME
#     failed NAME
#     skipped NAME: REASON
# A GoogleTest test that skips prints "FILE:LINE: Skipped", its reason and "[  SKIPPED ] NAME"; a test
# that ends with its skip return code gives its reason as its last line of output. A test CTest could not
# start at all (its program was not built) counts as failed, as CTest counts it.
import sys
import xml.etree.ElementTree as ElementTree

SKIPS = ("SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION_MATCHED")


def skip_reason(output):
    lines = [line.strip() for line in output.splitlines()]
    for at, line in enumerate(lines):
        if line.endswith(": Skipped"):
            reason = []
            for following in lines[at + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                if following:
                    reason.append(following)
            return " ".join(reason) or "no reason given"
    told = [line for line in lines if line]
    return told[-1] if told else "no reason given"


def main(path):
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name = case.get("name", "?")
        status = case.get("status")
        skipped = case.find("skipped")
        output = case.findtext("system-out") or ""
        if status == "run":
            print("passed", name)
        elif status == "notrun" and skipped is not None and skipped.get("message", "").startswith(SKIPS):
            print("skipped %s: %s" % (name, skip_reason(output)))
        elif status == "disabled":
            continue
        else:
            print("failed", name)


if __name__ == "__main__":
    main(sys.argv[1])
