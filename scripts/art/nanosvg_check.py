"""Loads every SVG under content/art with SDL2_image (its built-in nanosvg
rasteriser, the one the game uses) and reports files it cannot load or that
come out empty.  With --png DIR it also writes what SDL2_image rendered."""

import ctypes
import ctypes.util
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


class Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p),
                ("w", ctypes.c_int), ("h", ctypes.c_int), ("pitch", ctypes.c_int),
                ("pixels", ctypes.c_void_p)]


def main():
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2") or "libSDL2-2.0.so.0")
    img = ctypes.CDLL(ctypes.util.find_library("SDL2_image") or "libSDL2_image-2.0.so.0")
    img.IMG_Load.restype = ctypes.POINTER(Surface)
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.POINTER(Surface), ctypes.c_char_p]
    conv = sdl.SDL_ConvertSurfaceFormat
    conv.restype = ctypes.POINTER(Surface)
    conv.argtypes = [ctypes.POINTER(Surface), ctypes.c_uint32, ctypes.c_uint32]
    png_dir = sys.argv[sys.argv.index("--png") + 1] if "--png" in sys.argv else None
    bad = 0
    n = 0
    for base, _, files in os.walk(os.path.join(ROOT, "content", "art")):
        for f in sorted(files):
            if not f.endswith(".svg"):
                continue
            p = os.path.join(base, f)
            n += 1
            s = img.IMG_Load(p.encode())
            if not s:
                print("cannot load", p)
                bad += 1
                continue
            c = conv(s, 0x16362004, 0)  # SDL_PIXELFORMAT_ARGB8888
            buf = ctypes.string_at(c.contents.pixels, c.contents.pitch * c.contents.h)
            alpha = sum(1 for i in range(3, len(buf), 4 * 7) if buf[i] > 0)
            if alpha == 0:
                print("renders empty", p)
                bad += 1
            if png_dir:
                rel = os.path.relpath(p, os.path.join(ROOT, "content", "art"))
                out = os.path.join(png_dir, rel[:-4].replace("/", "_") + ".png")
                os.makedirs(png_dir, exist_ok=True)
                img.IMG_SavePNG(s, out.encode())
            sdl.SDL_FreeSurface(c)
            sdl.SDL_FreeSurface(s)
    print(f"nanosvg check: {n} files, {bad} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
