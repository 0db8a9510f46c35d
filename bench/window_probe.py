#!/usr/bin/env python3
"""Runs programs in windows on virtual X servers and measures them from outside.

  window_probe.py [--screen WxH] first-frame SECONDS -- COMMAND...
      time from exec to the first frame on the screen (any pixel of the middle of the
      screen that is not black), in ms; the program is ended once it has drawn
  window_probe.py [--screen WxH] usage SECONDS WARMUP -- COMMAND...
      CPU (% of one core) over SECONDS after WARMUP seconds, and over the whole run from
      exec; peak RSS (MB) and the most threads seen

Each run gets its own Xvfb display (540x960x24 unless --screen says, black root) with its screen memory in a
file, so the picture is read without a screenshot tool.
"""
import mmap
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 540, 960
TICKS = os.sysconf("SC_CLK_TCK")


def start_xvfb(fbdir):
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-br", "-nolisten", "tcp",
         "-fbdir", fbdir], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def screen(fbdir):
    f = open(os.path.join(fbdir, "Xvfb_screen0"), "rb")
    m = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
    header = struct.unpack(">25I", m[:100])
    offset = header[0] + header[19] * 12
    return m, offset, header[12], header[11] // 8


def drawn(m, offset, stride, bpp):
    # The middle third of the screen, every 8th pixel of every 8th row.
    for y in range(HEIGHT // 3, 2 * HEIGHT // 3, 8):
        row = m[offset + y * stride + (WIDTH // 4) * bpp: offset + y * stride + (3 * WIDTH // 4) * bpp]
        for x in range(0, len(row), 8 * bpp):
            if row[x] or row[x + 1] or row[x + 2]:
                return True
    return False


def proc_stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime of the process itself


def proc_status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            values[key] = value.split()
    return int(values["VmHWM"][0]) / 1024.0, int(values["Threads"][0])


def stop(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def first_frame(seconds, command):
    with tempfile.TemporaryDirectory() as fbdir:
        xvfb, display = start_xvfb(fbdir)
        try:
            m, offset, stride, bpp = screen(fbdir)
            env = dict(os.environ, DISPLAY=display)
            start = time.monotonic()
            p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            result = None
            while time.monotonic() - start < seconds and p.poll() is None:
                if drawn(m, offset, stride, bpp):
                    result = (time.monotonic() - start) * 1000.0
                    break
                time.sleep(0.001)
            stop(p)
            return result
        finally:
            stop(xvfb)


def usage(seconds, warmup, command):
    with tempfile.TemporaryDirectory() as fbdir:
        xvfb, display = start_xvfb(fbdir)
        try:
            env = dict(os.environ, DISPLAY=display)
            start = time.monotonic()
            p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            threads = 0
            at_warm = None
            peak = 0.0
            while p.poll() is None:
                now = time.monotonic() - start
                try:
                    peak, t = proc_status(p.pid)
                    threads = max(threads, t)
                    if at_warm is None and now >= warmup:
                        at_warm = (proc_stat(p.pid), now)
                    if now >= warmup + seconds:
                        end = (proc_stat(p.pid), now)
                        break
                except (FileNotFoundError, ProcessLookupError):
                    break
                time.sleep(0.05)
            else:
                raise SystemExit(f"{command[0]} ended after {time.monotonic() - start:.1f} s")
            stop(p)
            steady = 100.0 * (end[0] - at_warm[0]) / TICKS / (end[1] - at_warm[1])
            whole = 100.0 * end[0] / TICKS / end[1]
            return steady, whole, peak, threads
        finally:
            stop(xvfb)


def main():
    global WIDTH, HEIGHT
    argv = sys.argv[1:]
    if len(argv) >= 2 and argv[0] == "--screen":
        try:
            WIDTH, HEIGHT = (int(n) for n in argv[1].split("x"))
        except ValueError:
            raise SystemExit(f"window_probe.py: bad --screen '{argv[1]}': expected WxH")
        argv = argv[2:]
    if len(argv) < 3 or "--" not in argv:
        raise SystemExit(__doc__)
    split = argv.index("--")
    mode, args, command = argv[0], argv[1:split], argv[split + 1:]
    if mode == "first-frame":
        ms = first_frame(float(args[0]), command)
        print("none" if ms is None else f"{ms:.0f}")
    elif mode == "usage":
        steady, whole, peak, threads = usage(float(args[0]), float(args[1]), command)
        print(f"{steady:.1f} {whole:.1f} {peak:.1f} {threads}")
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
