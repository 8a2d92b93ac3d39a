"""Runs the game headless along the player's road in each language and joins the
pictures of each screen into one labelled contact sheet (see scripts/shots)."""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

# The 13 languages, by the locale that picks each on a first launch.
LANGUAGES = [
    ("en_US", "English"), ("fr_FR", "French"), ("de_DE", "German"), ("es_ES", "Spanish"),
    ("it_IT", "Italian"), ("zh_CN", "Chinese (Simplified)"), ("zh_TW", "Chinese (Traditional)"),
    ("ja_JP", "Japanese"), ("ko_KR", "Korean"), ("pt_BR", "Portuguese"), ("ru_RU", "Russian"),
    ("tr_TR", "Turkish"), ("id_ID", "Indonesian"),
]

# The road: each screen, the flags that reach it from a fresh save (the title's tap on
# frame 60 enters the tower, which has loaded by frame 300) and the frame drawn.
TOWER = ["--tap", "60"]
SCREENS = [
    ("title", [], 150),
    ("tower", TOWER, 420),
    ("request", TOWER + ["--press", "BubblePrefab@300"], 420),
    ("level", TOWER + ["--press", "PlayButton@300"], 760),
    ("result", TOWER + ["--press", "PlayButton@300", "--solve", "420"], 1800),
    ("shop", TOWER + ["--press", "InteriorShopButton@300"], 480),
    ("newcat", TOWER + ["--open", "NewCatPopup@300"], 420),
    ("settings", TOWER + ["--press", "SettingsButton@300"], 420),
    ("achievements", TOWER + ["--press", "AchievementButton@300"], 420),
    ("album", TOWER + ["--press", "AlbumButton@300"], 420),
    ("gallery", TOWER + ["--press", "GalleryButton@300"], 420),
    ("pencilstore", TOWER + ["--press", "PencilStoreWidget@300"], 720),
]

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def run_one(game, out_dir, screen, flags, frames, locale):
    picture = os.path.join(out_dir, screen, locale + ".png")
    os.makedirs(os.path.dirname(picture), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="zelmora-shots-") as data:
        env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
        env["LANG"] = locale + ".UTF-8"
        cmd = [game, "--headless", "--frames", str(frames), "--screenshot", picture,
               "--data-dir", os.path.join(data, "data"), "--cache-dir", os.path.join(data, "cache")] + flags
        done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    problems = [line for line in done.stdout.splitlines() if line.startswith("zelmora: no ")]
    if done.returncode != 0 or not os.path.exists(picture):
        problems.append("exit %d: %s" % (done.returncode, done.stdout.strip().splitlines()[-1:] or ""))
    return screen, locale, picture, problems


def contact_sheet(screen, pictures, path, columns=7, width=540):
    """The pictures (locale, name, file) in a grid, each labelled with its language."""
    font = ImageFont.truetype(LABEL_FONT, 30)
    label, gap = 50, 12
    height = width * 16 // 9
    rows = (len(pictures) + columns - 1) // columns
    sheet = Image.new("RGB", (gap + columns * (width + gap), 70 + rows * (label + height + gap)), (250, 246, 238))
    draw = ImageDraw.Draw(sheet)
    draw.text((gap, 16), "zelmora: " + screen, fill=(60, 46, 60), font=font)
    for i, (locale, name, file) in enumerate(pictures):
        x = gap + (i % columns) * (width + gap)
        y = 70 + (i // columns) * (label + height + gap)
        draw.text((x, y + 8), "%s  %s" % (name, locale), fill=(60, 46, 60), font=font)
        if os.path.exists(file):
            with Image.open(file) as shot:
                sheet.paste(shot.convert("RGB").resize((width, height), Image.LANCZOS), (x, y + label))
        else:
            draw.rectangle([x, y + label, x + width, y + label + height], outline=(200, 40, 40), width=4)
            draw.text((x + 20, y + label + 20), "no picture", fill=(200, 40, 40), font=font)
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--screens", help="comma-separated: " + ",".join(s[0] for s in SCREENS))
    parser.add_argument("--langs", help="comma-separated locales: " + ",".join(l[0] for l in LANGUAGES))
    parser.add_argument("--jobs", type=int, default=4)
    a = parser.parse_args()
    screens = SCREENS
    if a.screens:
        wanted = a.screens.split(",")
        unknown = [w for w in wanted if w not in [s[0] for s in SCREENS]]
        if unknown:
            sys.exit("shots: no screen " + ", ".join(unknown))
        screens = [s for s in SCREENS if s[0] in wanted]
    languages = LANGUAGES
    if a.langs:
        wanted = a.langs.split(",")
        unknown = [w for w in wanted if w not in [l[0] for l in LANGUAGES]]
        if unknown:
            sys.exit("shots: no language " + ", ".join(unknown))
        languages = [l for l in LANGUAGES if l[0] in wanted]
    game = os.path.abspath(a.game)
    os.makedirs(a.out, exist_ok=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        runs = [pool.submit(run_one, game, a.out, s, flags, frames, locale)
                for s, flags, frames in screens for locale, _ in languages]
        for run in concurrent.futures.as_completed(runs):
            screen, locale, picture, problems = run.result()
            for p in problems:
                failed.append("%s %s: %s" % (screen, locale, p))
                print("shots: %s %s: %s" % (screen, locale, p), file=sys.stderr)
    for screen, _, _ in screens:
        # Every language's latest picture: a run of some languages keeps the others'.
        pictures = [(locale, name, os.path.join(a.out, screen, locale + ".png")) for locale, name in LANGUAGES]
        path = os.path.join(a.out, screen + ".png")
        contact_sheet(screen, pictures, path)
        print("shots: " + path)
    if failed:
        sys.exit("shots: %d runs did not reach their screen" % len(failed))


if __name__ == "__main__":
    main()
