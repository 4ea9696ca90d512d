"""The tutorial: a short, slow stretch of tube that teaches steering. The first tile lays a
coin on the ball's path and a crate a little later; after it come gentle tiles with a
single crate each. The lessons wait for the player: a turn each way, then a crate that
stood in the ball's way passed without a hit; a ball left alone never finishes. The
tutorial ends after that, or when the player presses its button, and returns to the main
scene behind the loading screen."""

from .build import Scene, ref
from . import level, scenes, ui
from .ui import CYAN, FONT_BODY, WHITE


def _tiles(holder, material, coin):
    first = level.TileBuilder(holder, 100, "TileLesson", 16, material, coin, coin_probability=1.0)
    first.coin_spot(270, 40)
    level.block(first.group(68), 270)

    gentle = level.TileBuilder(holder, 101, "TileGentle", 8, material, coin, coin_probability=0.5)
    level.block(gentle.group(gentle.length * 0.6), 270)
    gentle.coin_spot(90, gentle.length * 0.6)
    gentle.allow(-1, -1, level.ALL_ANGLES)
    return first.tile, [gentle.tile]


def tutorial_scene():
    scene = Scene("Tutorial")
    templates = scene.root("Templates", active=False)
    canvas = ui.canvas(scene, "Canvas")

    player = scenes._player(scene, None, None, "materials/Tube")
    player.find("Player").set(timeRemaining=6.0)
    creator, die_effect = scenes._level(scene, player, templates, _tiles, coverage=95.0)
    player.find("Player").set(_dieEffect=ref(die_effect.find("ParticleSystem")))
    scenes._camera(scene, player)
    scene.root("LevelManager").add("LevelManager", _player=ref(player.find("Player")), _levelCreator=ref(creator),
                                   _debug=False, _minAndMaxPlayerVelocity=[12.0, 12.0])

    hint_box = ui.widget(canvas, "HintBox", (0.5, 1), (960, 260), (0, -330))
    ui.image(hint_box, "panel", ui.colour("#ffffff", 0.92), border=ui.PANEL_BORDER, border_scale=0.6, raycast=False)
    _, hint = ui.label(hint_box, "Hint", "", size=(880, 220), font=FONT_BODY, color=WHITE, wrap=True)
    ui.label(canvas, "Caption", "HOW TO PLAY", (0.5, 1), (800, 100), (0, -110), 64, CYAN)
    controller = scene.root("Tutorial").add(
        "TutorialController", _hintText=ref(hint),
        _steerHint="Drag sideways (or hold \u2190 \u2192) to turn around the tube: try both ways",
        _coinHint="Roll over coins to collect them: they buy new skins",
        _obstacleHint="Steer around the crates: each hit costs one of your three lives",
        _hitHint="Ouch! That one would have cost a life. Try the next one",
        _doneHint="Well done! Now the real run", _doneDelay=1.8)
    ui.button(canvas, "DoneButton", "SKIP TUTORIAL", [(controller, "OnClickDone")], anchor=(0.5, 0),
              pos=(0, ui.BANNER_CLEARANCE + 90), size=(560, 140), face="button", tint=ui.VIOLET, font=52)
    return scene
