#!/usr/bin/env python3
"""The Windows verlano-host and Verlano.vst3 under Wine against the Linux build, given the same
input and settings: what each reports, what each renders, and each one's saved state read by
the other. (The boundary suite checks the Windows build against fixed expectations.) Run inside
tests/windows/wine-session.sh; the binaries come from VERLANO_WINDOWS_HOST,
VERLANO_WINDOWS_MODULE, VERLANO_LINUX_HOST and VERLANO_LINUX_BUNDLE."""

import array
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

WINE = os.environ["WINE"]
WINDOWS_HOST = os.environ["VERLANO_WINDOWS_HOST"]
WINDOWS_MODULE = os.environ["VERLANO_WINDOWS_MODULE"]
LINUX_HOST = os.environ["VERLANO_LINUX_HOST"]
LINUX_BUNDLE = os.environ["VERLANO_LINUX_BUNDLE"]

# Both builds call the C library's rand() for the random generator's held steps, and glibc and
# msvcrt give different sequences, so renders compared sample by sample use its triangle wave.
# Everything else moves: LFO, envelope into random rate and depth, 8 stages, strong feedback.
DETERMINISTIC = (
    "RNDWave=On", "MODRnd=@0.6", "RNDEnvTo=@0.8", "ENVSensitivity=@0.7", "ENVSpeed=@0.3",
    "LFOSpeed=@0.55", "LFOShape=@0.3", "LFOWidth=@0.9", "RNDWidth=@0.4", "MAINFeedback=@0.85",
    "TONEStages=@1", "TONEStretch=@0.35", "TONEPolarimix=@0.6", "INPUTLevel=@0.75",
)

# MinGW's and glibc's maths libraries may round differently in the last place; that must not grow
# past this (about -100 dBFS) through the feedback loops.
TOLERANCE = 1.0e-5

failures = []


def check(name, passed, detail=""):
    print(f"  {'ok' if passed else 'FAILED'}: {name}{': ' + detail if detail else ''}", flush=True)
    if not passed:
        failures.append(name)


def windows_path(path):
    # Wine maps the Linux root to drive Z:.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Build:
    def __init__(self, name, command, plugin, path):
        self.name, self.command, self.plugin, self.path = name, command, plugin, path

    def run(self, *args):
        args = [self.path(a) if isinstance(a, Path) else a for a in args]
        # Files, not pipes: Wine's helper processes inherit the handles and would hold a pipe
        # open long after the host has exited.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(self.command + [args[0], self.plugin] + args[1:], stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=err, timeout=300).returncode
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read().decode(errors="replace"), err.read().decode(errors="replace")
        if code != 0:
            raise RuntimeError(f"{self.name} host {' '.join(args)} failed ({code}):\n{stdout}{stderr}")
        return stdout

    def info(self, *args):
        return json.loads(self.run("info", "--json", *args))


class Path(str):
    """A file argument, passed in the form the host's platform understands."""


WINDOWS = Build("Windows", [WINE, WINDOWS_HOST], windows_path(WINDOWS_MODULE), windows_path)
LINUX = Build("Linux", [LINUX_HOST], LINUX_BUNDLE, os.path.abspath)


def write_float_wav(path, rate, channels):
    """Two seconds of a repeatable input: noise over a swept sine, different per channel."""
    generator = random.Random(20240611)
    frames = 2 * rate
    samples = array.array("f")
    phase = 0.0
    for i in range(frames):
        phase += 2.0 * math.pi * (50.0 * (400.0 ** (i / frames))) / rate
        sine = 0.4 * math.sin(phase)
        for c in range(channels):
            samples.append(sine * (1.0 if c == 0 else -0.7) + 0.2 * (generator.random() * 2.0 - 1.0))
    data = samples.tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 3, channels, rate, rate * channels * 4, channels * 4, 32))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_float_wav(path):
    """(rate, channels, interleaved samples) of a 32-bit floating-point WAV file."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    position, fmt, data = 12, None, None
    while position + 8 <= len(blob):
        tag, size = blob[position:position + 4], struct.unpack("<I", blob[position + 4:position + 8])[0]
        body = blob[position + 8:position + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == 0xFFFE:
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif tag == b"data":
            data = body
        position += 8 + size + (size & 1)
    if fmt is None or data is None or fmt[0] != 3 or fmt[5] != 32:
        raise ValueError(f"{path}: not 32-bit floating point")
    samples = array.array("f")
    samples.frombytes(data[:len(data) - len(data) % 4])
    return fmt[2], fmt[1], samples


def without_file(report):
    return {k: v for k, v in report.items() if k != "file"}


def differences(a, b, where=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            yield from differences(a.get(key), b.get(key), f"{where}.{key}")
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{where}[{i}]")
    elif a != b:
        yield f"{where}: {a!r} vs {b!r}"


def check_reports():
    print("reports: description, parameters, layouts and latency, as the Linux build's")
    for rate, channels in ((44100, 2), (48000, 1), (96000, 2)):
        args = ("--rate", str(rate), "--channels", str(channels))
        diff = list(differences(without_file(WINDOWS.info(*args)), without_file(LINUX.info(*args))))
        check(f"{rate} Hz, {channels} channel(s)", not diff, "; ".join(diff[:5]))


def check_renders(work):
    print("renders, equal to the Linux build's")
    cases = (
        # name, rate, channels, block size
        ("stereo, oversampled", 44100, 2, 512),
        ("stereo, odd block size", 48000, 2, 37),
        ("mono", 48000, 1, 256),
        ("stereo, not oversampled", 96000, 2, 1024),
    )
    for index, (name, rate, channels, block) in enumerate(cases):
        source = os.path.join(work, f"input-{rate}-{channels}.wav")
        if not os.path.exists(source):
            write_float_wav(source, rate, channels)
        outputs = {}
        for build in (WINDOWS, LINUX):
            out = os.path.join(work, f"render-{index}-{build.name}.wav")
            build.run("render", "--input", Path(source), "--output", Path(out), "--bits", "32",
                      "--block", str(block), "--no-progress", *DETERMINISTIC)
            outputs[build.name] = read_float_wav(out)

        out_rate, out_channels, samples = outputs["Windows"]
        reference = outputs["Linux"][2]
        level = math.sqrt(sum(x * x for x in reference) / max(1, len(reference)))
        # A sample that is not a number on either side counts as an infinite difference.
        worst = max((d if math.isfinite(d) else math.inf for d in (abs(a - b) for a, b in zip(samples, reference))),
                    default=math.inf)
        check(f"{name}: {rate} Hz, {channels} channel(s), within {TOLERANCE:g}",
              (out_rate, out_channels) == (rate, channels) and len(samples) == len(reference) == 2 * rate * channels
              and level > 1.0e-3 and worst <= TOLERANCE,
              f"largest difference {worst:.3g}, level {level:.3f}")


def check_state(work):
    print("state saved by one build, loaded by the other")
    changed = ("LFOSpeed=@0.37", "LFOSyncSpeed=@0.25", "TONEStages=@1", "MAINFeedback=@0.83",
               "INPUTLevel=@0.5", "OUTPUTLevel=@0.9", "RNDWidth=@0.61", "LFOSync=On", "RNDWave=On",
               "ENVFlip=On")
    defaults = {p["name"]: p["value"] for p in WINDOWS.info()["parameters"]}
    for saver, loader in ((LINUX, WINDOWS), (WINDOWS, LINUX)):
        state = os.path.join(work, f"state-{saver.name}-{loader.name}.bin")
        saved = saver.info("--save-state", Path(state), *changed)["parameters"]
        loaded = loader.info("--load-state", Path(state))["parameters"]
        moved = [p["name"] for p in saved if p["value"] != defaults[p["name"]]]
        diff = [f"{a['name']}: {a['valueText']} vs {b['valueText']}"
                for a, b in zip(saved, loaded) if (a["value"], a["valueText"]) != (b["value"], b["valueText"])]
        check(f"saved by {saver.name}, loaded by {loader.name}: every value back",
              len(moved) == len(changed) and len(saved) == len(loaded) and not diff,
              f"{len(moved)} changed; " + "; ".join(diff[:5]))


def main():
    work = tempfile.mkdtemp(prefix="verlano-windows-")
    try:
        for step in (check_reports, lambda: check_renders(work), lambda: check_state(work)):
            try:
                step()
            except (RuntimeError, ValueError, KeyError, json.JSONDecodeError, subprocess.TimeoutExpired) as e:
                check("host run", False, str(e))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed: {', '.join(failures)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
