#!/usr/bin/env python3
"""Renders the sample bundle's sounds from their description (see
bundle_sounds.txt) into a built bundle: each a tone or chord made by sox and
encoded to Ogg Vorbis by oggenc under assets/sounds/, and a game section
"Spindrell" of catalogue entries added to assets/assets.xml."""
import os
import subprocess
import sys
import tempfile


def read_description(path):
    entries = []
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 4 or fields[0] not in ("sound", "music"):
                raise ValueError("%s:%d: expected 'sound|music <name> <seconds> <frequencies>'" % (path, number))
            kind, name, seconds, frequencies = fields
            entries.append((kind, name, float(seconds), [float(f) for f in frequencies.split(",")]))
    return entries


def render(sox, oggenc, seconds, frequencies, target):
    with tempfile.TemporaryDirectory() as scratch:
        wave = os.path.join(scratch, "tone.wav")
        synth = []
        for frequency in frequencies:
            synth += ["sine", str(frequency)]
        volume = str(0.5 / len(frequencies))
        subprocess.run([sox, "-r", "22050", "-n", "-c", "1", "-b", "16", wave, "synth", str(seconds)] + synth +
                       ["remix", "-", "vol", volume], check=True)
        subprocess.run([oggenc, "-Q", "-o", target, wave], check=True)


def main():
    if len(sys.argv) != 5:
        sys.stderr.write("usage: sound_gen.py <description> <bundle folder> <sox> <oggenc>\n")
        return 2
    description, bundle, sox, oggenc = sys.argv[1:]
    entries = read_description(description)
    sounds = os.path.join(bundle, "assets", "sounds")
    os.makedirs(sounds, exist_ok=True)
    section = '\t\t<game name="Spindrell">\n\t\t\t<!-- Sounds and music, made by the build. -->\n'
    for kind, name, seconds, frequencies in entries:
        render(sox, oggenc, seconds, frequencies, os.path.join(sounds, name + ".ogg"))
        section += '\t\t\t<%s name="%s" path="sounds/%s.ogg"/>\n' % (kind, name, name)
    section += "\t\t</game>\n\t"
    catalogue = os.path.join(bundle, "assets", "assets.xml")
    with open(catalogue, encoding="utf-8") as text:
        content = text.read()
    end = content.rfind("</assets>")
    if end < 0:
        sys.stderr.write("sound_gen.py: assets.xml has no assets element\n")
        return 1
    with open(catalogue, "w", encoding="utf-8") as text:
        text.write(content[:end] + section + content[end:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
