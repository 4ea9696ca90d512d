"""Procedural drawing of the game's images: a float canvas, signed distance shapes,
periodic noise and a PNG writer, plus one module per family of images."""
