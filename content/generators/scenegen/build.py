"""Scene objects as the scene files hold them: objects with components and children,
numeric ids for references, and the JSON text of a whole scene."""

import json
import re


def ref(target):
    """A reference field to an object or a component (anything with an id)."""
    return {"ref": target.id}


def asset(path):
    """A reference field to a data asset, texture, sprite, clip or material by path."""
    return {"asset": path}


def value_field(key):
    """A field that finds an observable value of the registry by key (such as "COINS")."""
    return {"type": 0, "key": key}


def colour(text, alpha=None):
    """"#rrggbb" or "#rrggbbaa"; `alpha` (0..1) replaces the alpha of the text."""
    text = text.lstrip("#")
    if alpha is not None:
        text = text[:6] + "%02x" % round(alpha * 255)
    return "#" + text


class Component:
    def __init__(self, owner, type_name, fields):
        self.owner = owner
        self.id = owner.scene.new_id()
        self.type = type_name
        self.fields = fields

    def set(self, **fields):
        self.fields.update(fields)
        return self

    def json(self):
        out = {"type": self.type, "id": self.id}
        out.update(self.fields)
        return out


class Obj:
    """A scene object. Positions, rotations (euler degrees) and scales are local."""

    def __init__(self, scene, name, active=True, tag=None, layer=None, position=None, rotation=None, scale=None):
        self.scene = scene
        self.id = scene.new_id()
        self.name = name
        self.active = active
        self.tag = tag
        self.layer = layer
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.components = []
        self.children = []

    def child(self, name, **options):
        obj = Obj(self.scene, name, **options)
        self.children.append(obj)
        return obj

    def add(self, type_name, **fields):
        component = Component(self, type_name, fields)
        self.components.append(component)
        return component

    def find(self, type_name):
        for component in self.components:
            if component.type == type_name:
                return component
        raise KeyError(f"{self.name} has no {type_name}")

    def json(self):
        out = {"id": self.id, "name": self.name}
        if not self.active:
            out["active"] = False
        if self.tag:
            out["tag"] = self.tag
        if self.layer is not None:
            out["layer"] = self.layer
        for key in ("position", "rotation", "scale"):
            value = getattr(self, key)
            if value is not None:
                out[key] = [_round(v) for v in value]
        if self.components:
            out["components"] = [c.json() for c in self.components]
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


class Scene:
    def __init__(self, name):
        self.name = name
        self._next_id = 0
        self.roots = []

    def new_id(self):
        self._next_id += 1
        return self._next_id

    def root(self, name, **options):
        obj = Obj(self, name, **options)
        self.roots.append(obj)
        return obj

    def text(self):
        return to_text({"objects": [r.json() for r in self.roots]})


def _round(v):
    if isinstance(v, float):
        r = round(v, 4)
        return int(r) if r == int(r) else r
    return v


def _rounded(value):
    if isinstance(value, float):
        return _round(value)
    if isinstance(value, list):
        return [_rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: _rounded(v) for k, v in value.items()}
    return value


_SHORT_LIST = re.compile(r"\[\s*([-0-9.e,\s]+?)\s*\]")
_SMALL_OBJECT = re.compile(r"\{\s*(\"(?:ref|asset)\": [^{}\[\]]+?)\s*\}")


def to_text(data):
    """JSON with two-space indents, numeric lists and references kept on one line."""
    text = json.dumps(_rounded(data), indent=2, ensure_ascii=False)
    text = _SHORT_LIST.sub(lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text)
    text = _SMALL_OBJECT.sub(lambda m: "{ " + m.group(1) + " }", text)
    return text + "\n"
