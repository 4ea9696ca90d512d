"""The main scene's screens: menu, in-run, game over, continue countdown, settings, the
quit pop-up, the skin shop with its pop-up, and the daily reward; and the shared
screens of the loader scene: loading, rating prompt and update prompt.

Layout, in canvas units of the 1080 x 1920 reference (the canvas keeps the whole
reference area on screen, so on wider or taller screens the edges move outward and
what is anchored to them follows): titles at the top, the main action in the middle,
nothing that takes a click in the lowest 230 units, where the banner sits."""

from .build import asset, colour, ref, value_field
from . import ui
from .ui import (BANNER_CLEARANCE, CYAN, DANGER, FONT_BODY, FONT_BUTTON, FONT_HEADING, FONT_SMALL, FONT_TITLE, GOLD,
                 MAGENTA, MUTED, VIOLET, WHITE)


def coin_counter(parent, name, anchor, pos, width=330, minimum_bound=2):
    """A pill with a coin and the stored coin count, which counts toward a new total."""
    pill = ui.widget(parent, name, anchor, (width, 110), pos)
    ui.image(pill, "pill", WHITE, border=ui.PILL_BORDER, raycast=False)
    ui.icon(pill, "CoinIcon", "icon_coin_small", 84, (-width / 2 + 62, 0))
    value = ui.widget(pill, "CoinCount", size=(width - 120, 100), pos=(44, 2))
    ui.text(value, "0", 58, GOLD, align=3)
    value.add("SystemCoinsText", _minBoundToAnimate=minimum_bound, _animTime=0.6)
    return pill


# ---------------------------------------------------------------- main scene


class MainScreens:
    """Builds every screen of the main scene into `canvas`; the components are kept as
    attributes so the scene can wire them together."""

    def __init__(self, canvas):
        self.canvas = canvas
        self.templates = canvas.child("Templates", active=False)
        ui.stretch(self.templates)
        self.build_game_play()
        self.build_menu()
        self.build_game_over()
        self.build_continue_wait()
        self.build_shop()
        self.build_not_enough_coins()
        self.build_settings()
        self.build_daily_reward()
        self.build_quit()
        self.wire_menu()

    # ---- in-run panel

    def build_game_play(self):
        root, self.game_play, card = ui.panel(self.canvas, "GamePlay", "GamePlayPanel", animation="fade", backdrop=None)
        self.game_play_object = root
        feedback = self.templates.child("PointsFeedback")
        ui.rect(feedback, size=(300, 130))
        feedback_text = ui.text(feedback, "+1", 96, GOLD)
        feedback.add("PointsFeedback", _text=ref(feedback_text), _lifeTime=0.2)
        self.game_play.set(_scorePrefix="", _pointsFeedbackTemplate=ref(feedback.find("PointsFeedback")))

        # A dark veil across the top keeps the hearts and the score clear of the tube's
        # brightest walls; it fades out well above the ball.
        veil = card.child("HudShade")
        ui.rect(veil, (0, 1), (0, 460), (0, 0), pivot=(0.5, 1), anchor_max=(1, 1))
        ui.image(veil, "hud_shade", colour(WHITE, 0.6), raycast=False)

        score_box = ui.widget(card, "ScoreBox", (0.5, 1), (420, 230), (0, -150))
        ui.label(score_box, "ScoreCaption", "SCORE", size=(400, 60), pos=(0, 70), font=FONT_SMALL, color=MUTED)
        _, score = ui.label(score_box, "Score", "0", size=(420, 170), pos=(0, -30), font=150)
        self.game_play.set(_scoreTxt=ref(score))

        # Hearts, lost from the right: the empty outlines stay.
        self.hearts = []
        for i in range(3):
            x = 95 + 115 * i
            ui.icon(card, f"HeartSlot{i + 1}", "sprites/heart_empty", 100, (x, -120), anchor=(0, 1), color=colour("#ffffff", 0.55))
        for i in range(3):
            x = 95 + 115 * (2 - i)  # heart1 is the rightmost, the first to go
            heart, _ = ui.icon(card, f"Heart{i + 1}", "sprites/heart", 100, (x, -120), anchor=(0, 1))
            self.hearts.append(heart)

        pause_obj, pause_button, pause_icon = ui.round_button(card, "PauseButton", "icon_pause", anchor=(1, 1), size=150,
                                                              pos=(-105, -120), tint=VIOLET)
        # Pause (and a controller's Start) presses it: the focus of the keys passes it by,
        # so that the arrow keys only steer while a run is on.
        pause_button.set(navigable=False)
        self.pause_button = pause_obj.add("PauseButton",
                                          _pauseEnableAndDisableSprites=[ui.sprite("icon_pause"), ui.sprite("icon_play")])

        # While paused: resume, start over, or leave for the menu.
        paused = card.child("Paused", active=False)
        ui.stretch(paused)
        shade = paused.child("Backdrop")
        ui.stretch(shade)
        ui.image(shade, None, ui.BACKDROP)
        box = ui.widget(paused, "Box", size=(820, 900), pos=(0, 40))
        ui.image(box, "panel", WHITE, border=ui.PANEL_BORDER)
        ui.label(box, "PausedTitle", "PAUSED", (0.5, 1), (700, 120), (0, -120), FONT_TITLE)
        resume = (self.pause_button, "OnPointerClick")
        self.resume_button = ui.button(box, "ResumeButton", "RESUME", [resume], pos=(0, 130), size=(620, 170),
                                       icon_name="icon_play", is_default=True)[0]
        self.restart_in_run = ui.button(box, "RestartButton", "RESTART", [resume, (self.game_play, "OnClickRestart")],
                                        pos=(0, -70), size=(620, 170), face="button_orange", icon_name="icon_restart")[0]
        self.main_menu_button = ui.button(box, "MainMenuButton", "MENU", [resume, (self.game_play, "OnClickMainMenu")],
                                          pos=(0, -270), size=(620, 170), face="button", tint=VIOLET,
                                          icon_name="icon_home")[0]
        self.paused_view = paused
        card.add("PausedView", _pauseButton=ref(self.pause_button), _view=ref(paused))

    # ---- menu

    def build_menu(self):
        # A light shade keeps the texts readable over the tube and what rolls in it.
        root, self.menu, card = ui.panel(self.canvas, "Menu", "MenuPanel", animation="fade", active=True,
                                         backdrop=colour(ui.INK, 0.45))
        self.menu_object = root
        # The upper stack hangs from the centre, so that taller screens add room at the edges.
        ui.icon(card, "Logo", "logo", 400, (0, 560))
        ui.label(card, "MenuTitle", "TUBE RUNNER", size=(1000, 150), pos=(0, 300), font=124)
        ui.label(card, "Tagline", "Roll. Dodge. Collect.", size=(1000, 70), pos=(0, 210), font=FONT_SMALL, color=CYAN)
        _, best = ui.label(card, "BestScore", "BEST 0", size=(900, 100), pos=(0, 95), font=FONT_HEADING, color=GOLD)
        self.menu.set(_bestScoreTxt=ref(best), _bestScorePrefix="BEST  ")
        games, _ = ui.label(card, "GamesPlayed", "GAMES PLAYED 0", size=(900, 64), pos=(0, 20), font=FONT_SMALL - 2,
                            color=MUTED)
        games.add("GameCountText", _prefix="GAMES PLAYED  ")
        self.play_button = ui.button(card, "PlayButton", "PLAY", [(self.menu, "OnClickPlay")], pos=(0, -180),
                                     size=(640, 200), font=96, icon_name="icon_play", is_default=True)[0]
        coin_counter(card, "Coins", (0, 1), (60 + 165, -100))
        self.menu_card = card

    def wire_menu(self):
        card = self.menu_card
        # The row sits below the ball, which rolls into view between it and the play button
        # on a tall screen; on a wide one (where the reference shows smaller) the ball sits
        # level with the row, so the row keeps a gap in its middle for it: two buttons each
        # side, their inner edges 120 units from the centre, the ball at most 80 across.
        row_y = -590
        side, step = 200, 240
        round_size, caption_width = 160, 230
        row = dict(size=round_size, caption_width=caption_width)
        ui.round_button(card, "ShopButton", "icon_shop", [(self.menu, "OnClickSkin")], pos=(-side - step, row_y),
                        tint=MAGENTA, caption="SKINS", **row)
        ui.round_button(card, "SettingsButton", "icon_settings", [(self.settings, "OnClickSettings")],
                        pos=(-side, row_y), tint=VIOLET, caption="SETTINGS", **row)
        help_obj, _, _ = ui.round_button(card, "HelpButton", None, [], pos=(side, row_y), tint=CYAN, caption="HOW TO",
                                         **row)
        ui.label(help_obj, "Mark", "?", size=(160, 160), pos=(0, 8), font=110, color=WHITE)
        help_obj.add("HelpButton")
        rate_obj, _, _ = ui.round_button(card, "RateButton", "icon_star", [], pos=(side + step, row_y), tint=GOLD,
                                         caption="RATE", **row)
        rate_obj.add("Tavrin.Store.RatingButton")
        ui.round_button(card, "QuitButton", "icon_close", [(self.quit, "Open")], anchor=(1, 1), size=120,
                        pos=(-90, -100), tint=DANGER)
        gift_obj, _, _ = ui.round_button(card, "GiftButton", "icon_gift", [(self.daily, "Open")], anchor=(1, 1), size=150,
                                         pos=(-105, -260), tint=GOLD, caption="GIFT", active=False)
        card.add("DailyRewardButton", _button=ref(gift_obj))

    # ---- game over

    def build_game_over(self):
        root, self.game_over, card = ui.panel(self.canvas, "GameOver", "GameOverPanel", card_size=(920, 1240),
                                              card_pos=(0, 80))
        ui.label(card, "GameOverTitle", "GAME OVER", (0.5, 1), (800, 130), (0, -130), FONT_TITLE, DANGER)
        ui.label(card, "ScoreCaption", "SCORE", (0.5, 1), (600, 60), (0, -250), FONT_SMALL, MUTED)
        _, score = ui.label(card, "GameOverScore", "0", (0.5, 1), (700, 200), (0, -370), 190)
        _, best = ui.label(card, "Best", "BEST - 0", (0.5, 1), (700, 90), (0, -520), 64, GOLD)

        # Both buttons answer Enter (a controller's A); the continue offer, drawn later and so
        # on top, wins while it is up.
        restart_obj, restart, _ = ui.button(card, "GameOverRestart", "RESTART", [(self.game_over, "OnClickRestart")],
                                            anchor=(0.5, 0), pos=(0, 150), size=(620, 170), face="button_orange",
                                            icon_name="icon_restart", active=False, is_default=True)
        bar = ui.widget(card, "ContinueBar", (0.5, 0.5), (760, 300), (0, -110))
        back = ui.widget(bar, "BarBack", (0.5, 0), (760, 84), (0, 40))
        ui.image(back, "bar_back", WHITE, border=ui.BAR_BORDER, raycast=False)
        fill = ui.widget(bar, "BarFill", (0.5, 0), (736, 62), (0, 51))
        fill_image = ui.image(fill, "bar_fill", WHITE, raycast=False, imageType=1, fillMethod=0, fillOrigin=0,
                              fillAmount=1.0)
        progress = bar.add("TimeOutProgressBar", _progressImage=ref(fill_image), _maxTimeOut=5.0)
        self.continue_button = ui.button(bar, "ContinueButton", "CONTINUE", [(self.game_over, "OnClickContinue")],
                                         anchor=(0.5, 1), pos=(0, -85), size=(700, 170), icon_name="icon_play_video",
                                         is_default=True)[0]

        self.game_over.set(_continueProgressBar=ref(progress), _restartBtn=ref(restart), _scoreTxt=ref(score),
                           _bestTxt=ref(best))

    # ---- continue countdown

    def build_continue_wait(self):
        root, self.continue_wait, card = ui.panel(self.canvas, "ContinueWait", "ContinueWaitPanel", animation="pop",
                                                  backdrop=colour(ui.INK, 0.35))
        ui.label(card, "GetReady", "GET READY", (0.5, 0.5), (900, 120), (0, 260), FONT_TITLE, CYAN)
        _, count = ui.label(card, "Countdown", "1", (0.5, 0.5), (600, 360), (0, 20), 320, WHITE)
        self.continue_wait.set(_text=ref(count))

    # ---- skin shop

    def build_shop(self):
        root, self.shop, card = ui.panel(self.canvas, "Shop", "SkinSelectionPanel", animation="rise",
                                         backdrop=colour(ui.INK, 0.94))
        ui.label(card, "ShopTitle", "SKINS", (0.5, 1), (700, 130), (0, -130), FONT_TITLE)
        ui.round_button(card, "BackButton", "icon_close", [(self.shop, "Exit")], anchor=(0, 1), size=130,
                        pos=(105, -130), tint=DANGER)
        coin_counter(card, "Coins", (1, 1), (-60 - 165, -130))

        content = card.child("Content")
        ui.rect(content, (0.5, 0.5), (960, 760), (0, 230))
        content.add("GridLayoutGroup", padding={"left": 30, "right": 30, "top": 0, "bottom": 0}, cellSize=[270, 320],
                    spacing=[20, 40], startCorner=0, startAxis=0, childAlignment=1, constraint=1, constraintCount=3)
        ui.label(card, "ShopHint", "Tap a skin to roll with it. Locked skins cost coins.", (0.5, 0.5), (940, 130),
                 (0, -260), FONT_SMALL, MUTED, wrap=True)
        self.privacy_button = ui.button(card, "PrivacyButton", "Privacy policy", [(self.shop, "OnClickPrivacy")],
                                        anchor=(0.5, 0), pos=(0, BANNER_CLEARANCE + 40), size=(520, 110), face="button",
                                        tint=colour("#6a5aa8"), font=FONT_SMALL)[0]

        tile = self.templates.child("SkinTile")
        ui.rect(tile, size=(270, 320))
        ui.image(tile, "tile_frame", WHITE, border=ui.TILE_BORDER, border_scale=0.8)
        icon_obj, icon_image = ui.icon(tile, "Icon", "sprites/skins/classic_icon", 230, (0, 25))
        selected = ui.widget(tile, "Selected", size=(270, 320), active=False)
        ui.image(selected, "tile_selected", WHITE, border=ui.TILE_BORDER, border_scale=0.8, raycast=False)
        ui.label(selected, "Check", "IN USE", (0.5, 0), (260, 60), (0, 40), 38, CYAN)
        locked = ui.widget(tile, "Locked", size=(270, 320))
        ui.image(locked, None, colour(ui.INK, 0.55), raycast=False)
        ui.icon(locked, "Lock", "icon_lock", 110, (0, 50))
        ui.icon(locked, "PriceCoin", "icon_coin_small", 54, (-72, -100))
        _, price = ui.label(locked, "Price", "0", (0.5, 0.5), (150, 70), (42, -100), 50, GOLD, align=3)
        tile_ui = tile.add("SkinTileUI", _selectedEffectGO=ref(selected), _lockedEffectGO=ref(locked),
                           _priceTxt=ref(price), _img=ref(icon_image))
        tile.add("Button", interactable=True, targetImage=ref(tile.find("Image")),
                 onClick=ui.bindings((tile_ui, "OnClicked")))
        self.shop.set(_skinTileUITemplate=ref(tile_ui), _content=ref(content), _skinType=0,
                      _coinsField=value_field("COINS"))

    def build_not_enough_coins(self):
        root, self.not_enough, card = ui.panel(self.canvas, "NotEnoughCoins", "DontHaveEnoughCoinsPopUp",
                                               card_size=(860, 700))
        ui.icon(card, "Coin", "icon_coin_small", 150, (0, -130), anchor=(0.5, 1))
        ui.label(card, "NotEnoughCoinsTitle", "NOT ENOUGH COINS", (0.5, 1), (800, 100), (0, -270), FONT_HEADING, GOLD)
        ui.label(card, "Body", "Collect coins in the tube to unlock this skin.", (0.5, 0.5), (720, 150), (0, -10),
                 FONT_BODY, WHITE, wrap=True)
        ui.button(card, "OkButton", "OK", [(self.not_enough, "OnClickOk")], anchor=(0.5, 0), pos=(0, 130),
                  size=(420, 160), is_default=True)

    # ---- settings

    def build_settings(self):
        root, self.settings, card = ui.panel(self.canvas, "Settings", "SettingPanel", card_size=(860, 1080),
                                             card_pos=(0, 60))
        ui.label(card, "SettingsTitle", "SETTINGS", (0.5, 1), (700, 120), (0, -120), FONT_TITLE)
        ui.close_button(card, self.settings)
        for i, (name, component, field, sprites, caption) in enumerate([
                ("MusicButton", "Tavrin.Audio.AddOns.MusicButton", "_musicEnableAndDisableSprites",
                 ("icon_music_on", "icon_music_off"), "MUSIC"),
                ("SoundButton", "Tavrin.Audio.AddOns.SoundButton", "_soundEnableAndDisableSprites",
                 ("icon_sound_on", "icon_sound_off"), "SOUND")]):
            x = -170 + 340 * i
            obj, switch, _ = ui.round_button(card, name, sprites[0], [], pos=(x, 170), size=200,
                                             tint=MAGENTA if i == 0 else CYAN, caption=caption)
            if i == 1:
                self.sound_button = switch
            values = {field: [ui.sprite(sprites[0]), ui.sprite(sprites[1])]}
            values["_musicValue" if i == 0 else "_soundEffectEnable"] = value_field("MUSIC" if i == 0 else "SOUND_EFFECT")
            obj.add(component, **values)
        rate = ui.button(card, "RateButton", "RATE THE GAME", [], pos=(0, -110), size=(640, 150), face="button",
                         tint=GOLD, icon_name="icon_star", font=56)[0]
        rate.add("Tavrin.Store.RatingButton")
        self.settings_privacy = ui.button(card, "PrivacyButton", "Privacy policy", [(self.shop, "OnClickPrivacy")], pos=(0, -290), size=(520, 110),
                                          face="button", tint=colour("#6a5aa8"), font=FONT_SMALL)[0]
        version, _ = ui.label(card, "Version", "", (0.5, 0), (600, 60), (0, 70), 36, MUTED)
        version.add("VersionText", _prefix="Version ")

    # ---- daily reward

    def build_daily_reward(self):
        root, self.daily, card = ui.panel(self.canvas, "DailyReward", "Tavrin.DailyRewards.Sample.DailyRewardPanel",
                                          card_size=(860, 980), card_pos=(0, 60))
        ui.close_button(card, self.daily)
        ui.label(card, "DailyRewardTitle", "DAILY GIFT", (0.5, 1), (700, 120), (0, -120), FONT_TITLE, GOLD)
        ui.icon(card, "Gift", "icon_gift", 240, (0, -330), anchor=(0.5, 1))
        amount = ui.widget(card, "Amount", (0.5, 0.5), (600, 160), (0, -60))
        ui.icon(amount, "Coin", "icon_coin_small", 120, (-150, 0))
        _, coins = ui.label(amount, "GiftCoins", "0", (0.5, 0.5), (360, 160), (90, 4), 130, GOLD, align=3)
        ui.label(card, "Body", "Come back every day for more coins.", (0.5, 0.5), (760, 80), (0, -180), FONT_SMALL, MUTED)
        collect = ui.button(card, "CollectButton", "COLLECT", [], anchor=(0.5, 0), pos=(0, 150), size=(560, 170),
                            is_default=True)[1]
        self.daily.set(_collectBtn=ref(collect), _coinsTxt=ref(coins))

    # ---- quit

    def build_quit(self):
        root, self.quit, card = ui.panel(self.canvas, "QuitPopUp", "PopUpPanel", card_size=(860, 620))
        ui.label(card, "QuitTitle", "QUIT THE GAME?", (0.5, 1), (780, 120), (0, -130), FONT_HEADING)
        ui.label(card, "Body", "Your coins and skins are saved.", (0.5, 0.5), (760, 80), (0, 20), FONT_SMALL, MUTED)
        ui.button(card, "YesButton", "QUIT", [(self.quit, "OnClickedButton")], anchor=(0.5, 0), pos=(-190, 130),
                  size=(340, 150), face="button_orange")
        ui.button(card, "NoButton", "STAY", [(self.quit, "OnClickedButtonNo")], anchor=(0.5, 0), pos=(190, 130),
                  size=(340, 150), is_default=True)

    def popups_topmost_first(self):
        """Pop-ups that the back key closes, the one drawn on top first."""
        return [self.quit, self.daily, self.settings, self.not_enough, self.shop]


# ---------------------------------------------------------------- shared screens


def build_shared(scene):
    """The loader scene's shared UI: one object that survives scene switches."""
    root = ui.canvas(scene, "SharedUI", sorting_order=100)
    loading_root, loading, card = ui.panel(root, "Loading", "LoadingPanel", animation="loading",
                                           backdrop=colour("#0b0620", 1.0))
    glow = ui.widget(card, "Glow", size=(900, 900), pos=(0, 180))
    ui.image(glow, "textures/coin_glow", colour("#8c6cff", 0.55), raycast=False)
    ui.icon(card, "Logo", "logo", 480, (0, 180))
    ui.label(card, "LoadingTitle", "TUBE RUNNER", (0.5, 0.5), (1000, 140), (0, -160), 110)
    ui.label(card, "Loading", "LOADING", (0.5, 0.5), (800, 80), (0, -290), FONT_SMALL, CYAN)

    rating_root, rating, rcard = ui.panel(root, "RatingPopUp", "Tavrin.Store.RatingPopUp", card_size=(860, 820))
    ui.icon(rcard, "Star", "icon_star", 170, (0, -150), anchor=(0.5, 1), color=GOLD)
    ui.label(rcard, "RatingTitle", "ENJOYING THE RIDE?", (0.5, 1), (800, 100), (0, -310), FONT_HEADING)
    ui.label(rcard, "Body", "A rating in the store helps the game find new players.", (0.5, 0.5), (720, 150), (0, -20),
             FONT_BODY, MUTED, wrap=True)
    ui.button(rcard, "RateButton", "RATE", [(rating, "OnClickRate")], anchor=(0.5, 0), pos=(190, 130), size=(340, 150),
              is_default=True)
    ui.button(rcard, "LaterButton", "LATER", [(rating, "OnClickLater")], anchor=(0.5, 0), pos=(-190, 130),
              size=(340, 150), face="button", tint=VIOLET)

    update_root, update, ucard = ui.panel(root, "UpdatePanel", "UpdatePanel", card_size=(860, 760))
    ui.close_button(ucard, update)
    ui.label(ucard, "UpdateTitle", "UPDATE AVAILABLE", (0.5, 1), (780, 110), (0, -150), FONT_HEADING, CYAN)
    ui.label(ucard, "Body", "A new version of Tube Runner is in the store.", (0.5, 0.5), (720, 150), (0, 20), FONT_BODY,
             WHITE, wrap=True)
    ui.button(ucard, "UpdateButton", "UPDATE", [(update, "OnClickUpdate")], anchor=(0.5, 0), pos=(0, 130),
              size=(520, 160), is_default=True)

    root.add("SharedUIManager", _loadingPanel=ref(loading), _ratingPopUp=ref(rating), _updatePanel=ref(update))
    return root
