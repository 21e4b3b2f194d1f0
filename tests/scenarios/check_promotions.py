#!/usr/bin/env python3
"""A headless game run against the development promotion service: the run asks the address its settings give,
and the main menu's icon and panel promotions and the splash appear with the service's pictures.

    check_promotions.py PARADROP PROMO_SERVER SAMPLE_DIR SCRATCH_DIR

The network runs on wall-clock time while a headless run races through frames, so the check drives the game
interactively (--drive) and looks again after each short batch of frames until the promotions are up."""
import socket
import subprocess
import sys
import time

ICON = "/Canvas/Menues/MainMenu/PromoIcon/Button"
PANEL = "/Canvas/Menues/MainMenu/PromoPanel/Button"
SPLASH_WINDOW = "/Canvas/PromoSplash/Window"  # shown when the service's pick has arrived
SPLASH = "/Canvas/PromoSplash/Window/Header"  # and its header once the picture has


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    exe, server_exe, sample, scratch = sys.argv[1:5]
    port = free_port()
    server = subprocess.Popen([server_exe, "--port", str(port), "--data", sample], stdout=subprocess.PIPE, text=True)
    try:
        if "promotion service" not in server.stdout.readline():
            return fail("the promotion service did not start")
        game = subprocess.Popen([exe, "--headless", "--drive", "--profile", scratch + "/profile", "--fresh-profile",
                                 "--set", f"crosspromoHelper.Api=http://127.0.0.1:{port}"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        def ask(command):
            game.stdin.write(command + "\n")
            game.stdin.flush()
            return game.stdout.readline().strip()

        try:
            if ask("load Menu").startswith("error"):
                return fail("the menu did not load")
            deadline = time.time() + 30
            wanted = {ICON: False, PANEL: False, SPLASH: False}
            shown = lambda path: ask(f"active {path}") == "ok true"
            while time.time() < deadline and not all(wanted.values()):
                ask("frames 10")
                wanted[ICON] = wanted[ICON] or shown(ICON)
                wanted[PANEL] = wanted[PANEL] or shown(PANEL)
                # The header is authored shown inside the hidden window, so it counts only once the window is up.
                wanted[SPLASH] = wanted[SPLASH] or (shown(SPLASH_WINDOW) and shown(SPLASH))
                time.sleep(0.02)
            missing = [p for p, up in wanted.items() if not up]
            if missing:
                return fail("never shown: " + ", ".join(missing))
            name = ask("field /Canvas/PromoSplash/Window/Name Text text")
            if name in ("ok \"\"", "") or name.startswith("error"):
                return fail("the splash shows no app name: " + name)
            ask("quit")
        finally:
            game.kill()
            game.wait()
    finally:
        server.kill()
        server.wait()
    print("promotions shown")
    return 0


def fail(why):
    print("FAIL: " + why)
    return 1


if __name__ == "__main__":
    sys.exit(main())
