"""The difficulty curve of the 25 levels: how many terrorists, how far off, how many already alert, how
many close in on the player, how hard they hit, how much cover they have, and the sniper levels' rounds.
Early levels are short fights up the street at 15-35 m with the starting MP5; the later ones spread the
enemy out to 70 m, where the MP5 no longer reaches (45 m) and a bought rifle pays, and more of them are
awake, rush the player and shoot harder and faster."""

LEVELS = 25


def level(i, sniper):
    p = i / (LEVELS - 1)  # 0 on the first level, 1 on the last
    if sniper:
        target = 3 + i // 6
        count = target + 1 + i % 2
        return {
            "target": target, "count": count,
            "band": (45 + 30 * p, 75 + 40 * p),
            # Awake ones open fire the moment the level starts, so few of them; the rest wake to near misses.
            "alerted": round(p * count / 4), "followers": 0, "covered": round(p * count / 2),
            # Rounds to spare for misses: three a target at first, half as many on the last ridge.
            "sniperRounds": round(target * (3 - 1.5 * p)) + 2,
            # Across a valley their rifles hurt like the street's do a third of the way in.
            "fighter": fighter(0.6 * p),
        }
    target = 2 + i // 3
    count = target + (0 if i < 3 else 1 + i % 2)
    return {
        "target": target, "count": count,
        "band": (15 + 15 * p, 35 + 35 * p),
        "alerted": round(p * p * count * 0.4),
        "followers": round(count * (0.25 + 0.35 * p)),
        "covered": round(p * count * 0.5),
        "sniperRounds": 5,
        "fighter": fighter(p),
    }


def fighter(p):
    """A terrorist's fighting values at a point of the curve."""
    return {"PlayerDamageApply": round(2.5 + 2 * p, 2), "FireRate": round(0.8 - 0.3 * p, 2),
            "ShootingDistance": round(10 + 6 * p, 1), "ShootTime": round(3 - p, 2)}


def nest_height(i):
    """The sniper nest's front wall: the first ridge shelters the player completely."""
    return 1.0 if i < 5 else 0.45
