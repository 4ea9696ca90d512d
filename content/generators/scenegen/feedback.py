"""What the main scene adds to its screens to make a run felt: the red flash and camera
shake of a hit, the in-run coin counter and the speed-up banner, the game-over card's
NEW BEST and coins, the settings' vibration switch and steering slider, and the click of
every button. Each function takes the screens that `screens.MainScreens` built and adds
to them; the screens' own layout stays in screens.py."""

from .build import asset, colour, ref, value_field
from . import ui
from .ui import CYAN, DANGER, FONT_SMALL, GOLD, MUTED, VIOLET, WHITE

# The game-over card closes up by this much once the continue offer has gone: the offer's
# height and the gap below it.
GAME_OVER_COLLAPSE = 330


def _child(obj, name):
    for child in obj.children:
        if child.name == name:
            return child
    raise KeyError(f"{obj.name} has no child {name}")


def _move(obj, pos=None, size=None):
    rect = obj.find("RectTransform")
    if pos is not None:
        rect.set(anchoredPosition=list(pos))
    if size is not None:
        rect.set(sizeDelta=list(size))


def run_tally(scene):
    """The coins and the standing best of the run, for the screens that tell them."""
    return scene.root("RunTally").add("RunTally", _coins=value_field("COINS"))


def hit_feedback(canvas, camera, player):
    """A full-screen red flash behind the screens, and the camera's shake."""
    flash = canvas.child("HitFlash")
    ui.stretch(flash)
    image = ui.image(flash, None, colour(DANGER, 0.0), raycast=False)
    canvas.children.remove(flash)
    canvas.children.insert(1, flash)  # after the templates, under every screen
    camera.add("HitFeedback", _player=ref(player.find("Player")), _flash=ref(image),
               _vibration=value_field("VIBRATION"))


def run_screen(s, tally, player):
    """The in-run coin counter under the hearts, the speed-up banner, and the layer of
    the floating "+1" labels (under the pause screen)."""
    card = _child(s.game_play_object, "Card")
    pill = ui.widget(card, "RunCoins", (0, 1), (250, 96), (40 + 125, -240))
    ui.image(pill, "pill", colour(WHITE, 0.85), border=ui.PILL_BORDER, raycast=False)
    ui.icon(pill, "CoinIcon", "icon_coin_small", 76, (-125 + 52, 0))
    count_obj, count = ui.label(pill, "RunCoinCount", "0", size=(150, 90), pos=(36, 2), font=60, color=GOLD, align=3)
    pill.add("RunCoinsCounter", _tally=ref(tally), _text=ref(count), _pop=ref(pill.find("RectTransform")))

    banner = ui.widget(card, "SpeedUp", (0.5, 0.5), (760, 150), (0, 330))
    group = banner.add("CanvasGroup", alpha=0.0, interactable=False, blocksRaycasts=False)
    ui.image(banner, "bar_fill", WHITE, border=ui.BAR_BORDER, raycast=False)
    ui.label(banner, "SpeedUpText", "SPEED UP!", size=(720, 130), pos=(0, 4), font=88, color=WHITE)
    card.add("SpeedUpCue", _player=ref(player.find("Player")), _banner=ref(group))

    layer = card.child("PointsFeedbackLayer")
    ui.stretch(layer)
    feedback_group = layer.add("CanvasGroup", alpha=1.0, interactable=False, blocksRaycasts=False)
    s.game_play.set(_pointsFeedbackLayer=ref(feedback_group))
    # All of it under the pause screen, which dims what lies behind it.
    paused = _child(card, "Paused")
    for obj in (pill, banner, layer):
        card.children.remove(obj)
        card.children.insert(card.children.index(paused), obj)


def game_over_card(s, tally):
    """NEW BEST in place of the score's caption, the run's coins under the best score,
    and the card's closing up once the continue offer is gone."""
    card = _child(_child_with(s, "GameOver"), "Card")
    caption = _child(card, "ScoreCaption")
    new_best = ui.widget(card, "NewBest", (0.5, 1), (460, 90), (0, -250), active=False)
    ui.image(new_best, "bar_fill", WHITE, border=ui.BAR_BORDER, raycast=False)
    ui.label(new_best, "NewBestText", "NEW BEST!", size=(440, 84), pos=(0, 2), font=58, color=WHITE, bold=True)

    coins = ui.widget(card, "GameOverCoins", (0.5, 1), (400, 90), (0, -612))
    ui.icon(coins, "CoinIcon", "icon_coin_small", 84, (-60, 0))
    _, coins_text = ui.label(coins, "RunCoinsText", "+0", size=(220, 90), pos=(92, 2), font=68, color=GOLD, align=3)

    bar = _child(card, "ContinueBar")
    _move(bar, pos=(0, -180))
    size = card.find("RectTransform").fields["sizeDelta"]
    card.add("GameOverSummary", _tally=ref(tally), _newBest=ref(new_best), _scoreCaption=ref(caption),
             _coinsTxt=ref(coins_text), _continueBar=ref(bar), _card=ref(card.find("RectTransform")),
             _collapse=float(min(GAME_OVER_COLLAPSE, size[1] - 400)))


def _child_with(s, name):
    return _child(s.canvas, name)


def settings_panel(s):
    """The vibration switch beside music and sound, and the steering slider under them."""
    card = _child(_child_with(s, "Settings"), "Card")
    card.find("RectTransform").set(sizeDelta=[860, 1260])
    _move(_child(card, "MusicButton"), pos=(-260, 340))
    _move(_child(card, "SoundButton"), pos=(0, 340))
    obj, _, _ = ui.round_button(card, "VibrationButton", "icon_vibration_on", [], pos=(260, 340), size=200,
                                tint=VIOLET, caption="VIBRATION")
    obj.add("Tavrin.Audio.AddOns.VibrationButton",
            _vibrationEnableAndDisableSprites=[ui.sprite("icon_vibration_on"), ui.sprite("icon_vibration_off")],
            _vibrationEnable=value_field("VIBRATION"))

    row = ui.widget(card, "Steering", (0.5, 0.5), (720, 200), (0, 0))
    ui.label(row, "SteeringCaption", "STEERING", (0.5, 1), (720, 60), (0, -30), FONT_SMALL, MUTED)
    ui.label(row, "Slow", "SLOW", (0, 0), (160, 50), (80, 10), FONT_SMALL - 8, MUTED)
    ui.label(row, "Fast", "FAST", (1, 0), (160, 50), (-80, 10), FONT_SMALL - 8, MUTED)
    track = ui.widget(row, "SteeringSlider", (0.5, 0.5), (640, 56), (0, -10))
    ui.image(track, "bar_back", WHITE, border=ui.BAR_BORDER, border_scale=0.8)
    fill = track.child("Fill")
    fill.add("RectTransform", anchorMin=[0, 0], anchorMax=[0.5, 1], pivot=[0, 0.5], sizeDelta=[-16, -16],
             anchoredPosition=[8, 0])
    ui.image(fill, "bar_fill", WHITE, raycast=False, border=ui.BAR_BORDER, border_scale=0.5)
    handle = track.child("Handle")
    handle.add("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5], sizeDelta=[100, 100],
               anchoredPosition=[0, 0])
    ui.image(handle, "button_round", CYAN, raycast=False)
    slider = track.add("Slider", value=0.5, fillRect=ref(fill.find("RectTransform")),
                       handleRect=ref(handle.find("RectTransform")))
    track.add("ValueSlider", _slider=ref(slider), _value=value_field("STEERING"))

    _move(_child(card, "RateButton"), pos=(0, -210))
    _move(_child(card, "PrivacyButton"), pos=(0, -380))


def click_sound(scene):
    scene.root("ClickSound").add("ClickSound", _clip=asset("sound/click"), _volume=0.5)


def main_scene_feedback(scene, s, camera, player):
    """Everything above, for the main scene."""
    tally = run_tally(scene)
    hit_feedback(s.canvas, camera, player)
    run_screen(s, tally, player)
    game_over_card(s, tally)
    settings_panel(s)
    click_sound(scene)
