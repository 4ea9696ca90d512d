"""The three scenes of the build: the loader with the singletons and the shared UI, the
main scene (the tube, the ball, the run and its screens) and the tutorial.

Tuning of the run, and why:
  - The ball starts at 16 units a second (timeRemaining 8) and speeds up to 20, 28 and
    40 after 40, 80 and 120 seconds of running. A new player meets an obstacle group
    about every two seconds at first and has time to read each one.
  - Obstacles are visible (small) from the streamer's coverage, 115 units ahead, and
    grow to full size from 58 units away: three and a half seconds of warning at the
    start, about one and a half at top speed.
  - Steering turns the ball at up to 210 degrees a second, so any gap can be reached
    from anywhere in a second; a drag of 19 pixels a frame (on a 540-pixel screen) is a
    full-rate turn.
  - A counted hit makes the ball immune for 0.6 s, so one group never costs two lives.
  - The camera keeps 11.5 to 24 units of width in view at the ball's depth, which shows
    the whole ring of the tube on a phone's portrait screen and on a desktop's
    landscape window."""

from .build import Scene, asset, ref, value_field
from . import feedback, level, screens, ui

PLAYER_START = [0, -level.BALL_TRACK, 0]
CAMERA_DISTANCE = 14.0
LEVEL_START_Z = -36.0
COVERAGE = 115.0


def _camera(scene, player, distance=CAMERA_DISTANCE):
    camera = scene.root("Main Camera", tag="MainCamera", position=[0, 0, -distance])
    camera.add("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=260, orthographic=False, clearFlags=0,
               backgroundColor="#07030f", depth=0)
    camera.add("AudioSource", volume=1.0, loop=False, playOnAwake=False)
    camera.add("CameraFollower", _offset=distance, _target=ref(player), _lerbSpeed=5.0,
               _minAndMaxWidthAtTarget=[11.5, 24.0], Active=True)
    return camera


def _player(scene, hearts, die_effect, material):
    player = scene.root("Player", tag="Player", position=PLAYER_START)
    player.add("SphereCollider", isTrigger=False, center=[0, 0, 0], radius=0.5)
    player.add("RigidBody")
    player.add("AudioSource", volume=0.3, loop=True, playOnAwake=False)
    skin = player.child("Skin")
    renderer = skin.add("SpriteRenderer", sprite=asset("sprites/skins/classic"), color="#ffffff", sortingOrder=5)
    skin.add("SpriteRenderReSizer", _worldRelSize=[1.15, 1.15])
    fields = dict(_speed=16.0, _renderSprite=ref(renderer), _backgroundMaterial=asset(material),
                  _blashClip=asset("sound/blast"), _deathClip=asset("sound/death"),
                  _steeringSensitivity=value_field("STEERING"), _maxSweep=36.0, _maxRotateSpeed=210.0,
                  _radius=level.BALL_RADIUS, _maxRadius=level.BALL_TRACK, _centerGravity=9.81, timeRemaining=8.0,
                  collisionCooldown=0.6, Lives=3)
    for i, heart in enumerate(hearts or []):
        fields[f"heart{i + 1}"] = ref(heart)
    player.add("Player", **fields)
    return player


def _effects(templates):
    # Big and bright enough to read on a phone held at arm's length.
    coin_effect = level.burst(templates, "CoinEffect", 36, "#fffbe0", "#ffb000", (4.0, 10.0), 1.5, 0.65)
    die_effect = level.burst(templates, "DieEffect", 40, "#ffffff", "#ff3a2a", (3.0, 10.0), 0.7, 0.8, gravity=2.0)
    return coin_effect, die_effect


def _level(scene, player, templates, build_tiles, coverage=COVERAGE):
    tiles = templates.child("Tiles")
    coin_effect, die_effect = _effects(templates)
    coin = level.coin_template(templates, coin_effect.find("ParticleSystem"))
    # Coins in a row chime a step higher each.
    coin.find("Coin").set(_streakClips=[asset(f"sound/coin{i}") for i in range(1, 9)])
    first, selectable = build_tiles(tiles, "materials/Tube", coin.find("Coin"))
    streamer = scene.root("Level")
    start = scene.root("LevelStart", position=[0, 0, LEVEL_START_Z])
    selector = streamer.add("ScoreBasedLevelCreatorTemplateSelector", _templates=[ref(t) for t in selectable])
    creator = streamer.add("LevelCreator", _coverage=coverage, _startOnAwake=False, _startPointTrans=ref(start),
                           _firstCycleTile=ref(first), _templateSelector=ref(selector), _targetTransform=ref(player),
                           _isVerticalDirection=True)
    return creator, die_effect


def main_scene():
    scene = Scene("Main")
    templates = scene.root("Templates", active=False)
    canvas = ui.canvas(scene, "Canvas", sorting_order=0)
    s = screens.MainScreens(canvas)

    player = _player(scene, s.hearts, None, "materials/Tube")
    # The ball's own rolling sound follows the sound switch as soon as it is flipped.
    s.sound_button.set(onClick=ui.bindings((player.find("Player"), "PlaySound")))
    creator, die_effect = _level(scene, player, templates, level.build_tiles)
    player.find("Player").set(_dieEffect=ref(die_effect.find("ParticleSystem")))
    camera = _camera(scene, player)
    feedback.main_scene_feedback(scene, s, camera, player)

    manager = scene.root("LevelManager")
    manager.add("LevelManager", _player=ref(player.find("Player")), _levelCreator=ref(creator), _debug=False,
                _minAndMaxPlayerVelocity=[16.0, 40.0])

    scene.root("UIManager").add("UIManager", _gameOverPanel=ref(s.game_over), _menuPanel=ref(s.menu),
                                _gamePlayPanel=ref(s.game_play), _dontHaveEnoughCoinsPopUp=ref(s.not_enough),
                                _skinsSelectionPanel=ref(s.shop), _continueWaitPanel=ref(s.continue_wait),
                                _settingsPanel=ref(s.settings))
    scene.root("Ads").add("MyAdsController")
    scene.root("BackKey").add("BackKeyHandler", _popUps=[ref(p) for p in s.popups_topmost_first()],
                              _menuPanel=ref(s.menu), _quitPopUp=ref(s.quit), _gamePlayPanel=ref(s.game_play),
                              _pauseButton=ref(s.pause_button))
    return scene


def loader_scene():
    scene = Scene("Loader")
    scene.root("GameManager").add("GameManager")
    scene.root("ResourceManager").add("ResourceManager", _playerSkins=asset("PlayerSkins"))
    scene.root("DailyRewardManager").add("DailyRewardManager", _coinsField=value_field("COINS"))
    scene.root("ScreenShotManager").add("ScreenShotManager")
    music = scene.root("Music")
    music.add("AudioSource", clip=asset("music/theme"), volume=0.5, loop=True, playOnAwake=False)
    music.add("Tavrin.Audio.BackgroundMusic", _keepOnSceneLoad=True, _allowedScenes=[0, 1, 2],
              _id="7a4f3c2e-5b61-4d0c-9a8e-1f2b3c4d5e6f")
    screens.build_shared(scene)
    camera = scene.root("Loader Camera", tag="MainCamera", position=[0, 0, -10])
    camera.add("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=100, orthographic=False, clearFlags=0,
               backgroundColor="#0b0620", depth=0)
    scene.root("Loader").add("GameLoader")
    return scene


def all_scenes():
    from .tutorial import tutorial_scene
    return [loader_scene(), main_scene(), tutorial_scene()]
