"""Data assets that the scenes point at: the panels' animation clips, the tube's meshes,
the materials and the particle materials."""

import math

from .level import TUBE_RADIUS, TEXTURE_REPEATS_AROUND, tube_lengths


def _keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def _curve(path, prop, keys, interpolation="smooth"):
    return {"path": path, "property": prop, "interpolation": interpolation, "keys": _keys(*keys)}


def animation_clips():
    """Show and Hide clips: alpha on the panel's root, scale or position on its Card."""
    pop_show = [_curve("", "alpha", [(0, 0), (0.16, 1)], "linear"),
                _curve("Card", "scale", [(0, 0.82), (0.17, 1.04), (0.26, 1)])]
    pop_hide = [_curve("", "alpha", [(0, 1), (0.18, 0)], "linear"),
                _curve("Card", "scale", [(0, 1), (0.18, 0.88)])]
    fade_show = [_curve("", "alpha", [(0, 0), (0.2, 1)])]
    fade_hide = [_curve("", "alpha", [(0, 1), (0.16, 0)])]
    rise_show = [_curve("", "alpha", [(0, 0), (0.2, 1)], "linear"),
                 _curve("Card", "position", [(0, [0, -140]), (0.28, [0, 0])])]
    rise_hide = [_curve("", "alpha", [(0, 1), (0.2, 0)], "linear"),
                 _curve("Card", "position", [(0, [0, 0]), (0.2, [0, -100])])]
    # The loading screen stops clicks while it covers the switch, and lets them through to
    # the new scene once it begins to fade.
    loading_show = [_curve("", "alpha", [(0, 0), (0.22, 1)]),
                    _curve("Card", "scale", [(0, 1.12), (0.25, 1)]),
                    _curve("", "blocksRaycasts", [(0, 1)], "step")]
    loading_hide = [_curve("", "alpha", [(0, 1), (0.12, 1), (0.45, 0)]),
                    _curve("Card", "scale", [(0, 1), (0.45, 0.9)]),
                    _curve("", "blocksRaycasts", [(0, 1), (0.12, 0)], "step")]
    clips = {
        "PopShow": (0.26, pop_show), "PopHide": (0.18, pop_hide),
        "FadeShow": (0.2, fade_show), "FadeHide": (0.16, fade_hide),
        "RiseShow": (0.28, rise_show), "RiseHide": (0.2, rise_hide),
        "LoadingShow": (0.25, loading_show), "LoadingHide": (0.45, loading_hide),
    }
    return {f"ui/anim/{name}": {"type": "AnimationClip", "length": length, "loop": False, "curves": curves}
            for name, (length, curves) in clips.items()}


# The tube is straight in its mesh and bent by its shader, by 0.00012 units sideways per
# squared unit ahead: a ring every RING_LENGTH units strays from that curve by at most
# 0.00024 x RING_LENGTH^2 / 8 (a thousandth of a unit), and the fog, worked out at the
# rings, by at most a sixtieth of its span between them. Around, 64 sides keep the wall
# round within a hundredth of a unit.
RING_LENGTH = 6.0


def meshes():
    out = {}
    for units, length in tube_lengths().items():
        out[f"meshes/Tube{units}"] = {
            "type": "Mesh", "shape": "OpenCylinder", "radius": TUBE_RADIUS, "length": round(length, 4),
            "segments": 64, "lengthSegments": max(2, math.ceil(length / RING_LENGTH)),
            "uvScale": [TEXTURE_REPEATS_AROUND, units], "inward": True}
    out["meshes/Quad"] = {"type": "Mesh", "shape": "Quad", "size": [1, 1]}
    return out


# The tube bends like CurvePositioner moves objects: 0.0004 x 0.3 units of sideways shift
# per squared unit of distance ahead of the camera, toward -x. The shader's shift is
# _QOffset.x x (distance / _Dist)^2, so _QOffset.x = -0.00012 x _Dist^2.
CURVE_DISTANCE = 100.0
CURVE_OFFSET_X = -0.0004 * 0.3 * CURVE_DISTANCE ** 2


# The far end of the tube fades into the colour behind it, so the chain's end never shows.
FOG_COLOUR = [0.027, 0.012, 0.059, 1]  # the camera's background, #07030f
FOG_START = 45.0
FOG_END = 125.0


def materials():
    return {
        "materials/Tube": {"type": "Material", "shader": "Unlit/CurvedWorld", "renderQueue": 2000,
                           "textures": {"_MainTex": "background/0"},
                           "colors": {"_Color": "#ffffff"},
                           "vectors": {"_QOffset": [round(CURVE_OFFSET_X, 4), 0, 0, 0],
                                       "_FogColor": FOG_COLOUR, "_FogRange": [FOG_START, FOG_END, 0, 0]},
                           "floats": {"_Dist": CURVE_DISTANCE}},
        "materials/Spark": {"type": "Material", "shader": "Particles/Unlit", "textures": {"_MainTex": "textures/spark"}},
        "materials/Glow": {"type": "Material", "shader": "Particles/Unlit", "textures": {"_MainTex": "textures/coin_glow"}},
    }


def all_assets():
    out = {}
    out.update(animation_clips())
    out.update(meshes())
    out.update(materials())
    return out


assert math.isclose(CURVE_OFFSET_X, -1.2)
