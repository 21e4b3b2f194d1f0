"""The cross-promotion objects of the main menu: a rotating icon and a rotating wide card on the home page, and a
splash over the menu each time it is entered. Each is hidden until the promotion service has answered (setting
crosspromoHelper.Api; empty switches them off), and each has a close control that removes it for this visit."""
from levelgen import bind, comp, obj

SOLID = "#0f1f33ff"
GLASS_LIGHT = "#1b3350ff"
GREEN = "#35b24a"
ORANGE = "#ff9f1c"
WHITE = "#ffffff"
MUTED = "#a9bdd3"
DIM = "#000000b0"


def _rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot), anchoredPosition=list(pos),
                size=list(size))


def _fill():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0], size=[0, 0])


def _text(name, anchor, pos, size, text, font, color=WHITE, align="MiddleCenter"):
    return obj(name, [_rect(anchor, pos, size), comp("Text", text=text, fontSize=font, alignment=align, color=color)])


def _badge(anchor, pos):
    """The small "AD" tag a player expects on a promotion."""
    return obj("Badge", [_rect(anchor, pos, [46, 24]), comp("Image", color=ORANGE, sprite="ui/pill", raycastTarget=False)],
               [_text("Label", [0.5, 0.5], [0, 0], [46, 24], "AD", 14, "#0d1826")])


def _close(target, anchor, pos, diameter=40):
    """A round close control in the menu's style: a glass disc with a white cross."""
    return obj("Close", [_rect(anchor, pos, [diameter, diameter]), comp("Image", color=GLASS_LIGHT, sprite="circle"),
                         comp("Button", onClick=[bind(target, "close")])],
               [obj("Icon", [_rect([0.5, 0.5], [0, 0], [diameter * 0.6, diameter * 0.6]),
                             comp("Image", sprite="ui/close", raycastTarget=False)])])


def _rotator(name, kind, anchor, pos, size, path):
    """An icon or a card: the picture is the button; its badge and close control live inside it, so they appear
    with the first picture."""
    picture = obj("Button", [_fill(), comp("Image"), comp("Button", onClick=[bind(path, "BannerClick")])],
                  [_badge([0, 0], [28, 17]), _close(path, [1, 0], [-4, 4])])
    return obj(name, [_rect(anchor, pos, size), comp(kind, button="./Button")], [picture])


def main_menu_promotions(panel_path):
    """The home page's two promotions, under the cash bar and above the page links on the right: one hangs
    from the top, the other stands on the links, and they keep apart on the shortest window (21:9 with the
    banner up)."""
    return [_rotator("PromoIcon", "crossPromo_IconAd", [1, 0], [-92, 178], [120, 120], panel_path + "/PromoIcon"),
            _rotator("PromoPanel", "crossPromo_pannel", [1, 1], [-246, -250], [410, 160], panel_path + "/PromoPanel")]


def splash(canvas_path):
    """Over the whole menu: the service's pick with its header, icon and name, INSTALL and a close control."""
    path = canvas_path + "/PromoSplash"
    # Solid, so nothing of the menu's buttons shows through the window over them.
    window = obj("Window", [_rect([0.5, 0.5], [0, 0], [760, 560]), comp("Image", color=SOLID, sprite="ui/window")], [
        obj("Header", [_rect([0.5, 0], [0, 164], [712, 278]), comp("Image"),
                       comp("Button", onClick=[bind(path, "BannerClick")])]),
        obj("Icon", [_rect([0, 1], [104, -150], [124, 124]), comp("Image", raycastTarget=False)]),
        _text("Name", [0, 1], [430, -178], [420, 50], "", 36, WHITE, "MiddleLeft"),
        _text("Maker", [0, 1], [430, -138], [420, 30], "FROM THE MAKERS OF PARADROP", 18, MUTED, "MiddleLeft"),
        obj("InstallBtn", [_rect([1, 1], [-150, -68], [220, 64]), comp("Image", color=GREEN, sprite="ui/pill"),
                           comp("Button", onClick=[bind(path, "BannerClick")])],
            [_text("Label", [0.5, 0.5], [0, 0], [220, 64], "INSTALL", 28)]),
        _badge([0, 0], [52, 46]),
        _close(path, [1, 0], [-16, 16], 56)])
    return obj("PromoSplash", [_fill(), comp("crossPromo_splashAd", button="./Window/Header", Game_Icon="./Window/Icon",
                                             Game_Name="./Window/Name")],
               [obj("Dim", [_fill(), comp("Image", color=DIM)]), window])


def native():
    """The hand-over to the maker's native promotion plug-in (it only logs where there is none)."""
    return obj("CrossPromoNative", [comp("crosspromo_native")])
