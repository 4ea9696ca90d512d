"""Widgets of the game's screens, laid out in canvas units of the 1080 x 1920 portrait
reference: canvases, rectangles, images, labels, buttons and animated panels.

Every panel has the same shape: a full-screen root with a CanvasGroup (the animations fade
its alpha), an optional dimming backdrop that takes the clicks meant for what lies behind
it, and a child named "Card" that the animations scale."""

from .build import asset, colour, ref

# ---------------------------------------------------------------- palette

WHITE = "#ffffff"
INK = "#0b0620"          # the darkest navy of the art
NAVY = "#1b1140"
CYAN = "#3ce6ff"
MAGENTA = "#ff4fd8"
VIOLET = "#8c6cff"
GOLD = "#ffd34d"
MUTED = "#b9b0e0"        # secondary text on dark panels
DANGER = "#ff5a6e"

BACKDROP = colour(INK, 0.72)

# ---------------------------------------------------------------- sprites

SPRITES = "sprites/ui/"


def sprite(name):
    return asset(SPRITES + name)


# Sliced borders (left, bottom, right, top) in sprite pixels, from the art's shapes.
BUTTON_BORDER = [72, 74, 72, 66]
PANEL_BORDER = [96, 96, 96, 96]
TILE_BORDER = [64, 64, 64, 64]
BAR_BORDER = [32, 30, 32, 30]
PILL_BORDER = [56, 56, 56, 56]

FONT_TITLE = 96
FONT_HEADING = 72
FONT_BUTTON = 64
FONT_BODY = 52
FONT_SMALL = 42

# No text is set smaller than this many canvas units: 14 pixels high on the smallest
# screen the game lays out for (360 x 640, a third of the reference), and more on every
# other (landscape screens show the reference at 0.375 of its size and up).
MIN_FONT = 42
MIN_TEXT_PIXELS = 14

# Whether buttons can be marked as the one that the Enter key and a controller's A press.
DEFAULT_BUTTONS = True

# Controls keep above the banner strip at the bottom of the screen (150 units high).
BANNER_CLEARANCE = 230

# ---------------------------------------------------------------- rectangles


def rect(obj, anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    """A RectTransform: anchored at one point (or stretched between anchor and
    anchor_max), `size` as the size delta, `pos` the anchored position."""
    return obj.add("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
                   sizeDelta=list(size), anchoredPosition=list(pos))


def stretch(obj, inset=(0, 0, 0, 0)):
    """A RectTransform over the whole parent, less an inset (left, bottom, right, top)."""
    left, bottom, right, top = inset
    return obj.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                   sizeDelta=[-(left + right), -(bottom + top)], anchoredPosition=[(left - right) / 2, (bottom - top) / 2])


def widget(parent, name, anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), active=True):
    obj = parent.child(name, active=active)
    rect(obj, anchor, size, pos, pivot)
    return obj


# ---------------------------------------------------------------- graphics


def image(obj, sprite_name=None, color=WHITE, border=None, raycast=True, border_scale=1.0, **fields):
    values = {"color": color, "raycastTarget": raycast}
    if sprite_name:
        values["sprite"] = sprite(sprite_name) if "/" not in sprite_name else asset(sprite_name)
    if border:
        values.update(imageType=2, border=list(border), borderScale=border_scale)
    values.update(fields)
    return obj.add("Image", **values)


def text(obj, value, size=FONT_BODY, color=WHITE, align=4, wrap=False, raycast=False, bold=None):
    """A label; `align` is the text anchor (0 upper left ... 4 middle centre ... 8 lower
    right). Large texts (headings, numbers, captions of buttons) are bold unless told."""
    if bold is None:
        bold = size >= FONT_BUTTON
    size = max(size, MIN_FONT)
    return obj.add("Text", text=value, fontSize=size, color=color, alignment=align, wrap=wrap, raycastTarget=raycast,
                   bold=bold)


def label(parent, name, value, anchor=(0.5, 0.5), size=(800, 100), pos=(0, 0), font=FONT_BODY, color=WHITE,
          align=4, wrap=False, pivot=(0.5, 0.5), bold=None):
    obj = widget(parent, name, anchor, size, pos, pivot)
    return obj, text(obj, value, font, color, align, wrap, bold=bold)


def icon(parent, name, sprite_name, size=96, pos=(0, 0), anchor=(0.5, 0.5), color=WHITE):
    obj = widget(parent, name, anchor, (size, size), pos)
    return obj, image(obj, sprite_name, color, raycast=False)


# ---------------------------------------------------------------- buttons


def bindings(*calls):
    """onClick bindings from (component or object, method name) pairs."""
    return [{"target": ref(target), "method": method} for target, method in calls]


def button(parent, name, caption=None, on_click=(), anchor=(0.5, 0.5), size=(600, 170), pos=(0, 0),
           face="button_green", tint=WHITE, font=FONT_BUTTON, icon_name=None, icon_size=None, caption_color=WHITE,
           active=True, is_default=False, sliced=True):
    """A raised button: a sliced face, an optional icon and caption. Returns the object,
    its Button and the image that state changes re-skin (the icon when there is one)."""
    obj = widget(parent, name, anchor, size, pos, active=active)
    face_image = image(obj, face, tint, border=BUTTON_BORDER if sliced else None, border_scale=min(1.0, size[1] / 170))
    target = face_image
    if icon_name:
        side = icon_size or int(size[1] * 0.52)
        x = 0 if not caption else -size[0] / 2 + side / 2 + 48
        _, target = icon(obj, "Icon", icon_name, side, (x, 6))
    if caption:
        offset = 0 if not icon_name else (side + 30) / 2
        label(obj, "Caption", caption, size=(size[0] - 40 - (offset * 2 if icon_name else 0), size[1]), pos=(offset, 6),
              font=font, color=caption_color, bold=True)
    fields = {"interactable": True, "targetImage": ref(target), "onClick": bindings(*on_click)}
    if is_default and DEFAULT_BUTTONS:
        fields["isDefault"] = True
    button_component = obj.add("Button", **fields)
    return obj, button_component, target


def round_button(parent, name, icon_name, on_click=(), anchor=(0.5, 0.5), size=170, pos=(0, 0), tint=VIOLET,
                 caption=None, active=True, caption_width=None):
    """A round icon button with an optional caption below it (`caption_width` wide, else
    a little wider than the button)."""
    obj, component, target = button(parent, name, None, on_click, anchor, (size, size), pos, face="button_round",
                                    tint=tint, icon_name=icon_name, icon_size=int(size * 0.46), active=active,
                                    sliced=False)
    if caption:
        label(obj, "Caption", caption, anchor=(0.5, 0), size=(caption_width or size + 120, 60), pos=(0, -40),
              font=MIN_FONT, color=MUTED)
    return obj, component, target


# ---------------------------------------------------------------- panels

ANIMATIONS = {
    # name: (show clip, hide clip)
    "pop": ("ui/anim/PopShow", "ui/anim/PopHide"),
    "fade": ("ui/anim/FadeShow", "ui/anim/FadeHide"),
    "rise": ("ui/anim/RiseShow", "ui/anim/RiseHide"),
    "loading": ("ui/anim/LoadingShow", "ui/anim/LoadingHide"),
}


def panel(parent, name, panel_type, fields=None, animation="pop", active=False, backdrop=BACKDROP,
          card_size=None, card_pos=(0, 0), card_sprite="panel", depend=()):
    """A panel with its animator; returns (root object, panel component, card object).
    With `card_size` the card is a framed box of that size, otherwise it covers the
    screen. A backdrop colour of None leaves the screen behind clickable."""
    root = parent.child(name, active=active)
    stretch(root)
    root.add("CanvasGroup", alpha=1.0, interactable=True, blocksRaycasts=True)
    show, hide = ANIMATIONS[animation]
    animator = root.add("Animator", states=[{"name": "Show", "clip": asset(show)}, {"name": "Hide", "clip": asset(hide)}],
                        defaultState="Show", speed=1.0)
    if backdrop:
        shade = root.child("Backdrop")
        stretch(shade)
        image(shade, None, backdrop)
    card = root.child("Card")
    if card_size:
        rect(card, (0.5, 0.5), card_size, card_pos)
        image(card, card_sprite, WHITE, border=PANEL_BORDER)
    else:
        stretch(card)
    values = {"anim": ref(animator), "dependObjects": [ref(d) for d in depend]}
    values.update(fields or {})
    component = root.add(panel_type, **values)
    return root, component, card


def close_button(card, target, method="Exit", size=130):
    """A round close button on a card's top-right corner."""
    return round_button(card, "CloseButton", "icon_close", [(target, method)], anchor=(1, 1), size=size,
                        pos=(-size * 0.25, -size * 0.25), tint=DANGER)


def canvas(scene, name, sorting_order=0, **options):
    """A screen canvas that keeps the whole reference area on screen at any size, with the
    ring that shows which of its buttons the keys and a controller have reached."""
    root = scene.root(name, **options)
    root.add("RectTransform")
    root.add("Canvas", sortingOrder=sorting_order)
    root.add("CanvasScaler", uiScaleMode=1, referenceResolution=[1080, 1920], screenMatchMode=1, matchWidthOrHeight=0.0)
    focus_ring(root)
    return root


def focus_ring(canvas_root):
    """The focus ring: it follows the focused button and keeps itself drawn over every
    panel of its canvas; it takes no clicks."""
    ring = widget(canvas_root, "FocusRing", size=(100, 100))
    frame = image(ring, "focus_ring", WHITE, border=[64, 64, 64, 64], raycast=False, border_scale=0.55, enabled=False)
    ring.add("FocusRing", image=ref(frame), margin=14)
    return ring
