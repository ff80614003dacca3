#!/usr/bin/python3
"""Runs Debian's Orca for the tests' roads, as Orca itself, with two changes
that let a road read it and let roads run side by side:

- What Orca speaks and what it puts on a braille display go to SAID as they
  come, one JSON object a line ({"speech": TEXT} or {"braille": LINE}), each
  written whole and flushed. Orca's own record of them is its debug output,
  which is block-buffered, so a road could read it only once Orca ends.
  Speech is taken where Orca hands each utterance to its speech server (with
  no server, the same utterances are logged); braille where Orca logs each
  line it shows. Both hold for Orca 43 (Debian 12) and Orca 48 (Debian 13).
- It is named vandrel-orca, not orca, and takes no other Orca for its own:
  Orca refuses to start beside another Orca of the same user, and
  "orca --replace" ends every process named orca, another run's too.

usage: orcarun.py SAID [orca's options]
"""

import json
import sys

ORCA = "/usr/bin/orca"
BRAILLE = "BRAILLE LINE:  '"


def main():
    said_path, options = sys.argv[1], sys.argv[2:]
    said = open(said_path, "w", encoding="utf-8", buffering=1)

    def record(kind, text):
        said.write(json.dumps({kind: text}) + "\n")
        said.flush()

    sys.path.insert(0, "/usr/lib/python3/dist-packages")
    namespace = {"__name__": "vandrel_orca", "__file__": ORCA}
    with open(ORCA, encoding="utf-8") as source:
        exec(compile(source.read(), ORCA, "exec"), namespace)
    from orca import debug, speech

    speak = speech._speak

    def spoken(text, acss, interrupt):
        record("speech", text)
        return speak(text, acss, interrupt)
    speech._speak = spoken

    # Orca 43 logs through println, Orca 48 through print_message.
    for name in ("println", "print_message"):
        logged = getattr(debug, name, None)
        if logged is None:
            continue

        def braille_too(level, text="", *rest, logged=logged, **named):
            if isinstance(text, str) and text.startswith(BRAILLE) and text.endswith("'"):
                record("braille", text[len(BRAILLE):-1])
            return logged(level, text, *rest, **named)
        setattr(debug, name, braille_too)

    name = namespace["setProcessName"]
    namespace["setProcessName"] = lambda _: name("vandrel-orca")
    namespace["otherOrcas"] = lambda: []
    sys.argv = [ORCA] + options
    return namespace["main"]()


if __name__ == "__main__":
    sys.exit(main())
