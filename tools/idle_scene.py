"""The home screen's attract motion comes to rest while nobody plays (AttractRest on the menu).

The pulsing buttons, the breathing faces, the badge's wobble and the falling dots are marked as attract
motion; they play at the speed AttractRest sets, which is full speed everywhere but on a home screen
left alone.
"""

ATTRACT_CONTROLLERS = {"Pulse", "Face", "Stom"}
ATTRACT_PARTICLES = {"Particles1", "Particles2"}


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def add_attract_rest(scene):
    for o in _walk(scene["objects"]):
        for c in o.get("components", []):
            if c["type"] == "Animator" and c.get("controller") in ATTRACT_CONTROLLERS:
                c["attract"] = True
            elif c["type"] == "ParticleSystem" and o["name"] in ATTRACT_PARTICLES:
                c["attract"] = True
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    menu = next(o for o in canvas["children"] if o["name"] == "Menu")
    menu.setdefault("components", []).append({"type": "AttractRest", "restAfter": 4, "easeSeconds": 1.2})
    return scene
