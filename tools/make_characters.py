# Builds the playable characters and the animation clips of "mixamo_default".
#
#   blender -b --factory-startup --python tools/make_characters.py -- OUT_DIR [NAME...]
#
# OUT_DIR is the models folder (assets/models); NAMEs pick some of chibi, robot,
# mixamo_default and feet_first (the test character of tests/fixtures/characters). Everything is made from primitives here:
# meshes, materials, rigs, per-part skin weights and keyframed clips. The figures are laid
# out in the game's axes (x right, y up, z toward the viewer); the armatures and objects are
# turned a quarter turn about x so that the exporters, which turn Blender's z-up world to
# y-up, write them back in exactly those axes (a hips position (x, height, forward)).

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector

FPS = 30
# The test character lives with the tests, not with the game's content.
FEET_FIRST_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                 "fixtures", "characters", "feet_first")
QUARTER_TURN = (math.pi / 2.0, 0.0, 0.0)


# ---------------------------------------------------------------- scene helpers

def reset_scene(scene_name):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.name = scene_name
    scene.render.fps = FPS
    return scene


def material(name, rgb, roughness=0.6, metallic=0.0, emission=None):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


class Body:
    """One mesh built from primitives; every part follows one bone (or none)."""

    def __init__(self, materials, bones=()):
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.materials = list(materials)
        self.bones = list(bones)
        # Added to every point given: a part is built about its own origin.
        self.offset = Vector((0, 0, 0))

    def _finish(self, geom_verts, bone, mat):
        faces = {f for v in geom_verts for f in v.link_faces}
        for f in faces:
            f.material_index = self.materials.index(mat)
            f.smooth = True
        if bone is not None:
            group = self.bones.index(bone)
            for v in geom_verts:
                v[self.deform][group] = 1.0

    def ellipsoid(self, center, radii, bone, mat, segments=16, rings=10):
        out = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings,
                                        radius=1.0)
        verts = out["verts"]
        bmesh.ops.scale(self.bm, vec=Vector(radii), verts=verts)
        bmesh.ops.translate(self.bm, vec=Vector(center) + self.offset, verts=verts)
        self._finish(verts, bone, mat)

    def limb(self, a, b, radius_a, radius_b, bone, mat, segments=10):
        """A tapered tube from a to b with rounded ends."""
        a, b = Vector(a) + self.offset, Vector(b) + self.offset
        axis = b - a
        out = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                    radius1=radius_a, radius2=radius_b, depth=axis.length)
        verts = out["verts"]
        # create_cone runs along z from -depth/2 to +depth/2.
        rot = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        bmesh.ops.transform(self.bm, matrix=Matrix.Translation((a + b) / 2) @ rot, verts=verts)
        self._finish(verts, bone, mat)
        self.ellipsoid(a - self.offset, (radius_a,) * 3, bone, mat, 10, 6)
        self.ellipsoid(b - self.offset, (radius_b,) * 3, bone, mat, 10, 6)

    def box(self, center, size, bone, mat):
        out = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = out["verts"]
        bmesh.ops.scale(self.bm, vec=Vector(size), verts=verts)
        bmesh.ops.translate(self.bm, vec=Vector(center) + self.offset, verts=verts)
        faces = {f for v in verts for f in v.link_faces}
        self._finish(verts, bone, mat)
        for f in faces:
            f.smooth = False

    def to_object(self, name, parent=None):
        mesh = bpy.data.meshes.new(name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for bone in self.bones:
            obj.vertex_groups.new(name=bone)
        if parent is not None:
            obj.parent = parent
            mod = obj.modifiers.new("Armature", "ARMATURE")
            mod.object = parent
        else:
            obj.rotation_euler = QUARTER_TURN
        return obj


def make_armature(bones):
    """bones: list of (name, head, tail, parent name or None), in the game's axes."""
    data = bpy.data.armatures.new("Armature")
    arm = bpy.data.objects.new("Armature", data)
    bpy.context.scene.collection.objects.link(arm)
    arm.rotation_euler = QUARTER_TURN
    bpy.context.view_layer.objects.active = arm
    arm.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for name, head, tail, parent in bones:
        eb = data.edit_bones.new(name)
        eb.head, eb.tail = Vector(head), Vector(tail)
        eb.roll = 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


# ---------------------------------------------------------------- posing

def axis_rot(axis, degrees):
    return Quaternion(Vector(axis), math.radians(degrees))


def rx(d):
    return axis_rot((1, 0, 0), d)


def ry(d):
    return axis_rot((0, 1, 0), d)


def rz(d):
    return axis_rot((0, 0, 1), d)


def key_pose(arm, frame, rotations, hips=None, hips_offset=(0, 0, 0)):
    """rotations: bone -> quaternion in the armature's axes (relative to the bone's rest
    orientation); hips: the name of the root bone moved by hips_offset (armature axes)."""
    for pb in arm.pose.bones:
        rest = pb.bone.matrix_local.to_quaternion()
        q = rotations.get(pb.name, Quaternion())
        pb.rotation_quaternion = rest.inverted() @ q @ rest
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        if pb.name == hips:
            pb.location = rest.inverted().to_matrix() @ Vector(hips_offset)
            pb.keyframe_insert("location", frame=frame)


def new_action(arm, name, frames, loop):
    action = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = action
    scene = bpy.context.scene
    scene.frame_start, scene.frame_end = 1, frames + 1
    action["loop"] = loop
    return action


def keep_as_clip(arm, action, interpolation="BEZIER"):
    """Puts the action on a track of its own: the glTF exporter writes one clip per track."""
    for fc in action.fcurves:
        for k in fc.keyframe_points:
            k.interpolation = interpolation
    start, end = action.frame_range
    track = arm.animation_data.nla_tracks.new()
    track.name = action.name
    track.strips.new(action.name, int(start), action)
    arm.animation_data.action = None


def clips(arm, builders, interpolation="BEZIER"):
    """builders: (clip name, function(arm, name)), each keying one new action."""
    for name, build in builders:
        build(arm, name)
        keep_as_clip(arm, bpy.data.actions[name], interpolation)


# ---------------------------------------------------------------- the humanoid

P = "mixamorig1_"
HUMANOID_BONES = [
    (P + "Hips", (0, 0.95, 0), (0, 1.05, 0), None),
    (P + "Spine", (0, 1.05, 0), (0, 1.18, 0), P + "Hips"),
    (P + "Spine1", (0, 1.18, 0), (0, 1.31, 0), P + "Spine"),
    (P + "Spine2", (0, 1.31, 0), (0, 1.44, 0), P + "Spine1"),
    (P + "Neck", (0, 1.44, 0), (0, 1.53, 0), P + "Spine2"),
    (P + "Head", (0, 1.53, 0), (0, 1.78, 0), P + "Neck"),
]
for side, s in (("Left", 1), ("Right", -1)):
    HUMANOID_BONES += [
        (P + side + "Shoulder", (0.05 * s, 1.40, 0), (0.17 * s, 1.40, 0), P + "Spine2"),
        (P + side + "Arm", (0.19 * s, 1.40, 0), (0.45 * s, 1.40, 0), P + side + "Shoulder"),
        (P + side + "ForeArm", (0.45 * s, 1.40, 0), (0.69 * s, 1.40, 0), P + side + "Arm"),
        (P + side + "Hand", (0.69 * s, 1.40, 0), (0.79 * s, 1.40, 0), P + side + "ForeArm"),
        (P + side + "UpLeg", (0.1 * s, 0.92, 0), (0.1 * s, 0.5, 0), P + "Hips"),
        (P + side + "Leg", (0.1 * s, 0.5, 0), (0.1 * s, 0.09, 0), P + side + "UpLeg"),
        (P + side + "Foot", (0.1 * s, 0.09, 0), (0.1 * s, 0.03, 0.12), P + side + "Leg"),
        (P + side + "ToeBase", (0.1 * s, 0.03, 0.12), (0.1 * s, 0.03, 0.2), P + side + "Foot"),
    ]


def build_humanoid_mesh(arm):
    skin = material("Skin", (0.72, 0.42, 0.28))
    shirt = material("Shirt", (0.98, 0.74, 0.08), roughness=0.7)
    trousers = material("Trousers", (0.025, 0.05, 0.28), roughness=0.8)
    shoes = material("Shoes", (0.95, 0.95, 0.95), roughness=0.5)
    hair = material("Hair", (0.12, 0.07, 0.04), roughness=0.9)
    eyes = material("Eyes", (0.03, 0.03, 0.05), roughness=0.3)
    names = [b[0] for b in HUMANOID_BONES]
    body = Body([skin, shirt, trousers, shoes, hair, eyes], names)
    # Torso: hips in trousers, chest in the shirt.
    body.ellipsoid((0, 0.97, 0), (0.17, 0.11, 0.12), P + "Hips", trousers)
    body.ellipsoid((0, 1.14, 0), (0.16, 0.12, 0.11), P + "Spine", shirt)
    body.ellipsoid((0, 1.3, 0), (0.2, 0.14, 0.13), P + "Spine1", shirt)
    body.ellipsoid((0, 1.41, 0), (0.22, 0.07, 0.12), P + "Spine2", shirt)
    body.limb((0, 1.45, 0), (0, 1.55, 0), 0.05, 0.05, P + "Neck", skin)
    body.ellipsoid((0, 1.66, 0.01), (0.11, 0.13, 0.12), P + "Head", skin, 20, 12)
    body.ellipsoid((0, 1.7, -0.01), (0.118, 0.115, 0.125), P + "Head", hair)
    for s in (1, -1):
        side = "Left" if s > 0 else "Right"
        body.ellipsoid((0.04 * s, 1.67, 0.11), (0.018, 0.022, 0.01), P + "Head", eyes)
        body.limb((0.2 * s, 1.4, 0), (0.45 * s, 1.4, 0), 0.06, 0.05, P + side + "Arm", shirt)
        body.limb((0.45 * s, 1.4, 0), (0.68 * s, 1.4, 0), 0.045, 0.038, P + side + "ForeArm",
                  skin)
        body.ellipsoid((0.74 * s, 1.4, 0), (0.06, 0.025, 0.045), P + side + "Hand", skin)
        body.limb((0.1 * s, 0.9, 0), (0.1 * s, 0.5, 0), 0.08, 0.062, P + side + "UpLeg",
                  trousers)
        body.limb((0.1 * s, 0.5, 0), (0.1 * s, 0.1, 0), 0.06, 0.048, P + side + "Leg",
                  trousers)
        body.ellipsoid((0.1 * s, 0.05, 0.06), (0.055, 0.05, 0.11), P + side + "Foot", shoes)
    return body.to_object("Body", arm)


HIPS = P + "Hips"
ARMS_DOWN = 72.0


def arms(swing_left, swing_right, down=ARMS_DOWN, elbow=12.0):
    """Arms hanging down, swung forward by the given degrees."""
    return {
        P + "LeftArm": rx(-swing_left) @ rz(-down),
        P + "RightArm": rx(-swing_right) @ rz(down),
        P + "LeftForeArm": rx(-elbow),
        P + "RightForeArm": rx(-elbow),
    }


def humanoid_idle(arm, name):
    frames = 60
    new_action(arm, name, frames, loop=True)
    for f in range(0, frames + 1, 10):
        p = 2 * math.pi * f / frames
        pose = arms(3 * math.sin(p), 3 * math.sin(p), ARMS_DOWN - 2 * math.sin(p))
        pose[P + "Spine1"] = rx(2 * math.sin(p))
        pose[P + "Head"] = ry(4 * math.sin(p))
        key_pose(arm, 1 + f, pose, HIPS, (0, 0.008 * math.sin(p), 0))


def humanoid_walk(arm, name, direction):
    """direction +1 forward (toward +z), -1 backward; the hips travel with the steps."""
    frames = 32
    new_action(arm, name, frames, loop=True)
    stride_speed = 1.3 if direction > 0 else 0.9
    for f in range(0, frames + 1, 2):
        t = f / FPS
        p = 2 * math.pi * f / frames
        swing = 28 * math.sin(p) * direction
        pose = arms(-swing * 0.8, swing * 0.8)
        pose[P + "LeftUpLeg"] = rx(-swing)
        pose[P + "RightUpLeg"] = rx(swing)
        # The knee of the leg swinging through folds; the planted one stays nearly straight.
        pose[P + "LeftLeg"] = rx(8 + 45 * max(0.0, math.cos(p + direction * 0.6)))
        pose[P + "RightLeg"] = rx(8 + 45 * max(0.0, -math.cos(p + direction * 0.6)))
        pose[P + "LeftFoot"] = rx(-10 * math.sin(p) * direction)
        pose[P + "RightFoot"] = rx(10 * math.sin(p) * direction)
        pose[HIPS] = ry(6 * math.sin(p))
        pose[P + "Spine1"] = ry(-8 * math.sin(p)) @ rx(4 * direction)
        bob = 0.035 * math.cos(2 * p) - 0.02
        key_pose(arm, 1 + f, pose, HIPS, (0, bob, direction * stride_speed * t))


def humanoid_jump(arm, name):
    frames = 18
    new_action(arm, name, frames, loop=False)
    poses = [
        (0, arms(0, 0), rx(0), 0, 0, 0.0),
        (6, arms(20, 20, -35, 30), rx(-55), 85, -20, 0.06),
        (18, arms(10, 10, -45, 20), rx(-70), 100, -25, 0.08),
    ]
    for f, pose, thigh, knee, foot, lift in poses:
        pose = dict(pose)
        pose[P + "LeftUpLeg"] = thigh
        pose[P + "RightUpLeg"] = rx(-25) if f else rx(0)
        pose[P + "LeftLeg"] = rx(knee)
        pose[P + "RightLeg"] = rx(knee * 0.7)
        pose[P + "LeftFoot"] = rx(foot)
        pose[P + "Spine1"] = rx(8 if f else 0)
        key_pose(arm, 1 + f, pose, HIPS, (0, lift, 0))


def humanoid_duck(arm, name):
    frames = 8
    new_action(arm, name, frames, loop=False)
    for f, k in ((0, 0.0), (8, 1.0)):
        pose = arms(70 * k, 70 * k, ARMS_DOWN, 20 + 80 * k)
        for side in ("Left", "Right"):
            pose[P + side + "UpLeg"] = rx(-95 * k)
            pose[P + side + "Leg"] = rx(120 * k)
            pose[P + side + "Foot"] = rx(-25 * k)
        pose[P + "Spine"] = rx(20 * k)
        pose[P + "Spine1"] = rx(15 * k)
        pose[P + "Head"] = rx(-20 * k)
        key_pose(arm, 1 + f, pose, HIPS, (0, -0.42 * k, -0.1 * k))


def humanoid_die(arm, name):
    frames = 36
    new_action(arm, name, frames, loop=False)
    steps = [(0, 0.0), (10, 0.35), (24, 0.9), (30, 1.0), (36, 1.0)]
    for f, k in steps:
        pose = arms(40 * k, 40 * k, ARMS_DOWN - 110 * k, 30 * k)
        pose[HIPS] = rx(-84 * k)
        pose[P + "LeftUpLeg"] = rx(-25 * k)
        pose[P + "RightUpLeg"] = rx(-5 * k)
        pose[P + "LeftLeg"] = rx(40 * k)
        pose[P + "RightLeg"] = rx(10 * k)
        pose[P + "Head"] = rx(-15 * k) @ ry(25 * k)
        key_pose(arm, 1 + f, pose, HIPS, (0, -0.78 * k, -0.55 * k))


def export_fbx(path, with_mesh):
    bpy.ops.export_scene.fbx(
        filepath=path, use_selection=False,
        object_types={"ARMATURE", "MESH"} if with_mesh else {"ARMATURE"},
        axis_forward="-Z", axis_up="Y", apply_unit_scale=True,
        apply_scale_options="FBX_SCALE_ALL", add_leaf_bones=False, use_armature_deform_only=False,
        bake_anim=True, bake_anim_use_all_actions=False, bake_anim_use_nla_strips=False,
        bake_anim_force_startend_keying=True, bake_anim_step=1.0,
        bake_anim_simplify_factor=0.0, mesh_smooth_type="FACE", use_mesh_modifiers=False,
        path_mode="STRIP")


def make_mixamo_default(out):
    folder = os.path.join(out, "characters", "mixamo_default")
    anim = os.path.join(out, "characters_deferred", "mixamo_default", "anim")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(anim, exist_ok=True)
    # Clip files hold the skeleton and one take named as that service names its takes.
    clips = [("walk_forward", lambda a, n: humanoid_walk(a, n, 1)),
             ("walk_backward", lambda a, n: humanoid_walk(a, n, -1)),
             ("jump", humanoid_jump), ("duck", humanoid_duck), ("die", humanoid_die)]
    for clip, build in clips:
        reset_scene("mixamo_com")
        arm = make_armature(HUMANOID_BONES)
        build(arm, clip)
        export_fbx(os.path.join(anim, clip + ".fbx"), with_mesh=False)
    reset_scene("mixamo_com")
    arm = make_armature(HUMANOID_BONES)
    build_humanoid_mesh(arm)
    humanoid_idle(arm, "idle")
    bpy.context.scene.frame_set(1)
    export_fbx(os.path.join(folder, "mixamo_default.fbx"), with_mesh=True)
    # The figure stands on its origin; the wrapper lifts its middle to the origin.
    with open(os.path.join(folder, "mixamo_default.dscene"), "w") as f:
        f.write("# The humanoid with its feet at its origin, centred for the game.\n"
                "model = mixamo_default.fbx\n"
                "offset = 0 -0.91 0\n")


# ---------------------------------------------------------------- chibi

CHIBI_BONES = [
    ("Hips", (0, 0.42, 0), (0, 0.55, 0), None),
    ("Chest", (0, 0.55, 0), (0, 0.72, 0), "Hips"),
    ("Head", (0, 0.72, 0), (0, 1.3, 0), "Chest"),
    ("ArmL", (0.17, 0.66, 0), (0.42, 0.66, 0), "Chest"),
    ("ArmR", (-0.17, 0.66, 0), (-0.42, 0.66, 0), "Chest"),
    ("LegL", (0.09, 0.42, 0), (0.09, 0.05, 0), "Hips"),
    ("LegR", (-0.09, 0.42, 0), (-0.09, 0.05, 0), "Hips"),
]
CHIBI_ARMS_DOWN = 65.0


def chibi_arms(swing_left, swing_right, down=CHIBI_ARMS_DOWN):
    """The arms hanging down by `down` degrees, swung forward (toward +z) by the swings."""
    return {"ArmL": rx(-swing_left) @ rz(-down), "ArmR": rx(-swing_right) @ rz(down)}


def chibi_idle(arm, name):
    new_action(arm, name, 40, loop=True)
    for f in (0, 20, 40):
        k = 1.0 if f != 20 else -1.0
        pose = chibi_arms(0, 0)
        pose.update({"Head": rz(4 * k), "Chest": rz(-2 * k)})
        key_pose(arm, 1 + f, pose)


def chibi_walk(arm, name, direction):
    """On the spot: legs and arms swing in turn, the body bobs and sways."""
    frames = 24
    new_action(arm, name, frames, loop=True)
    for f in range(0, frames + 1, 2):
        p = 2 * math.pi * f / frames
        swing = 32 * math.sin(p) * direction
        pose = chibi_arms(-swing * 0.9, swing * 0.9)
        pose.update({"LegL": rx(-swing), "LegR": rx(swing), "Chest": ry(-7 * math.sin(p)),
                     "Head": rz(3 * math.sin(p))})
        key_pose(arm, 1 + f, pose, "Hips", (0, 0.03 * abs(math.cos(p)) - 0.015, 0))


def chibi_jump(arm, name):
    new_action(arm, name, 18, loop=False)
    for f, k in ((0, 0.0), (6, 0.7), (18, 1.0)):
        pose = chibi_arms(20 * k, 20 * k, CHIBI_ARMS_DOWN - 95 * k)
        pose.update({"LegL": rx(-55 * k), "LegR": rx(-20 * k), "Chest": rx(-8 * k),
                     "Head": rx(-10 * k)})
        key_pose(arm, 1 + f, pose, "Hips", (0, 0.06 * k, 0))


def chibi_duck(arm, name):
    new_action(arm, name, 8, loop=False)
    for f, k in ((0, 0.0), (8, 1.0)):
        # Sat on its heels, leaning in, the arms over the head.
        pose = chibi_arms(100 * k, 100 * k, CHIBI_ARMS_DOWN - 20 * k)
        pose.update({"LegL": rx(-80 * k), "LegR": rx(-80 * k), "Chest": rx(25 * k),
                     "Head": rx(15 * k)})
        key_pose(arm, 1 + f, pose, "Hips", (0, -0.2 * k, -0.08 * k))


def chibi_die(arm, name):
    new_action(arm, name, 30, loop=False)
    for f, k in ((0, 0.0), (8, 0.3), (20, 0.92), (26, 1.0), (30, 1.0)):
        # Falls on its back, the legs up a little, the arms flung out.
        pose = chibi_arms(20 * k, 20 * k, CHIBI_ARMS_DOWN - 60 * k)
        pose.update({"Hips": rx(-82 * k), "LegL": rx(-25 * k), "LegR": rx(-10 * k),
                     "Head": rx(-10 * k) @ ry(30 * k)})
        key_pose(arm, 1 + f, pose, "Hips", (0, -0.27 * k, -0.1 * k))


CHIBI_CLIPS = [("idle", chibi_idle),
               ("walk_forward", lambda a, n: chibi_walk(a, n, 1)),
               ("walk_backward", lambda a, n: chibi_walk(a, n, -1)),
               ("jump", chibi_jump), ("duck", chibi_duck), ("die", chibi_die)]


def build_chibi(name, half, hoodie_rgb, clip_builders):
    """The chibi figure, its origin `half` above its feet, with the given clips."""
    reset_scene(name)
    bones = [(n, (h[0], h[1] - half, h[2]), (t[0], t[1] - half, t[2]), p)
             for n, h, t, p in CHIBI_BONES]
    arm = make_armature(bones)
    skin = material("Skin", (0.8, 0.5, 0.36))
    hoodie = material("Hoodie", hoodie_rgb, roughness=0.75)
    shorts = material("Shorts", (0.02, 0.12, 0.6), roughness=0.8)
    shoes = material("Shoes", (0.97, 0.97, 0.95), roughness=0.5)
    hair = material("Hair", (0.12, 0.05, 0.02), roughness=0.9)
    eyes = material("Eyes", (0.02, 0.02, 0.03), roughness=0.2)
    cheeks = material("Cheeks", (0.9, 0.25, 0.25))
    body = Body([skin, hoodie, shorts, shoes, hair, eyes, cheeks], [b[0] for b in bones])
    body.offset = Vector((0, -half, 0))
    body.ellipsoid((0, 0.47, 0), (0.17, 0.09, 0.14), "Hips", shorts)
    body.ellipsoid((0, 0.62, 0), (0.18, 0.15, 0.15), "Chest", hoodie)
    body.ellipsoid((0, 0.99, 0), (0.3, 0.28, 0.28), "Head", skin, 24, 14)
    body.ellipsoid((0, 1.05, -0.03), (0.315, 0.25, 0.3), "Head", hair, 24, 14)
    for s, side in ((1, "L"), (-1, "R")):
        body.ellipsoid((0.1 * s, 0.98, 0.255), (0.045, 0.06, 0.03), "Head", eyes)
        body.ellipsoid((0.17 * s, 0.9, 0.22), (0.045, 0.025, 0.02), "Head", cheeks)
        body.limb((0.18 * s, 0.66, 0), (0.36 * s, 0.66, 0), 0.055, 0.05, "Arm" + side, hoodie)
        body.ellipsoid((0.41 * s, 0.66, 0), (0.06, 0.055, 0.055), "Arm" + side, skin)
        body.limb((0.09 * s, 0.42, 0), (0.09 * s, 0.1, 0), 0.07, 0.06, "Leg" + side, skin)
        body.ellipsoid((0.09 * s, 0.06, 0.04), (0.075, 0.06, 0.1), "Leg" + side, shoes)
    body.to_object(name.capitalize(), arm)
    clips(arm, clip_builders)
    bpy.context.scene.frame_set(1)
    return arm


def make_chibi(out):
    # The model's origin is its vertical middle, as the game's own characters have it.
    build_chibi("chibi", 0.65, (0.75, 0.035, 0.02), CHIBI_CLIPS)
    folder = os.path.join(out, "characters", "chibi")
    os.makedirs(folder, exist_ok=True)
    export_glb(os.path.join(folder, "chibi.glb"))


def make_feet_first(folder):
    """A test character as common sources export one: its origin at its feet and clips
    of their own names (Idle, Walk, Jump), in a green hoodie to tell it apart."""
    build_chibi("feet_first", 0.0, (0.05, 0.55, 0.08),
                [("Idle", chibi_idle), ("Walk", lambda a, n: chibi_walk(a, n, 1)),
                 ("Jump", chibi_jump)])
    os.makedirs(folder, exist_ok=True)
    export_glb(os.path.join(folder, "feet_first.glb"))


def export_glb(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_animations=True, export_skins=True,
                              export_nla_strips=True, export_apply=False,
                              export_materials="EXPORT", export_colors=False,
                              export_extras=False)


# ---------------------------------------------------------------- robot

ROBOT_BONES = [
    ("Pelvis", (0, 0.84, 0), (0, 0.98, 0), None),
    ("Torso", (0, 0.92, 0), (0, 1.42, 0), "Pelvis"),
    ("Head", (0, 1.47, 0), (0, 1.9, 0), "Torso"),
    ("ArmL", (0.36, 1.34, 0), (0.42, 0.74, 0), "Torso"),
    ("ArmR", (-0.36, 1.34, 0), (-0.42, 0.74, 0), "Torso"),
    ("LegL", (0.12, 0.8, 0), (0.12, 0.1, 0), "Pelvis"),
    ("LegR", (-0.12, 0.8, 0), (-0.12, 0.1, 0), "Pelvis"),
]


# The robot looks along -z: "forward" below is toward -z, so its swings turn about +x.
def robot_idle(arm, name):
    new_action(arm, name, 60, loop=True)
    for f, k in ((0, 0.0), (15, 1.0), (30, 0.0), (45, -1.0), (60, 0.0)):
        key_pose(arm, 1 + f, {"Head": ry(12 * k), "Torso": ry(-3 * k)})


def robot_walk(arm, name, direction):
    frames = 28
    new_action(arm, name, frames, loop=True)
    for f in range(0, frames + 1, 7):
        p = 2 * math.pi * f / frames
        swing = 22 * math.sin(p) * direction
        pose = {"LegL": rx(swing), "LegR": rx(-swing), "ArmL": rx(-swing * 0.7),
                "ArmR": rx(swing * 0.7), "Torso": ry(4 * math.sin(p))}
        key_pose(arm, 1 + f, pose, "Pelvis", (0, 0.025 * abs(math.cos(p)), 0))


def robot_jump(arm, name):
    new_action(arm, name, 12, loop=False)
    for f, k in ((0, 0.0), (4, 1.0), (12, 1.0)):
        pose = {"ArmL": rz(70 * k), "ArmR": rz(-70 * k), "LegL": rx(15 * k),
                "LegR": rx(-10 * k), "Head": rx(-10 * k)}
        key_pose(arm, 1 + f, pose, "Pelvis", (0, 0.05 * k, 0))


def robot_duck(arm, name):
    new_action(arm, name, 8, loop=False)
    for f, k in ((0, 0.0), (8, 1.0)):
        # Folds at the hips with its arms over its head.
        pose = {"LegL": rx(70 * k), "LegR": rx(70 * k), "Torso": rx(-35 * k),
                "ArmL": rx(150 * k), "ArmR": rx(150 * k), "Head": rx(-15 * k)}
        key_pose(arm, 1 + f, pose, "Pelvis", (0, -0.35 * k, 0.1 * k))


def robot_die(arm, name):
    new_action(arm, name, 24, loop=False)
    for f, k in ((0, 0.0), (6, 0.1), (18, 1.0), (21, 0.95), (24, 1.0)):
        # Topples backward like a board, its arms still at its sides.
        pose = {"Pelvis": rx(86 * k), "Head": rx(-20 * k), "ArmL": rz(20 * k),
                "ArmR": rz(-20 * k)}
        key_pose(arm, 1 + f, pose, "Pelvis", (0, -0.66 * k, 0.08 * k))


def make_robot(out):
    """A rigid robot of separate parts, each following one bone, built facing away from
    the viewer (-z)."""
    reset_scene("robot")
    half = 0.9
    bones = [(n, (h[0], h[1] - half, h[2]), (t[0], t[1] - half, t[2]), p)
             for n, h, t, p in ROBOT_BONES]
    arm = make_armature(bones)
    shell = material("Shell", (0.9, 0.92, 0.95), roughness=0.35, metallic=0.2)
    accent = material("Accent", (1.0, 0.45, 0.05), roughness=0.5)
    joint = material("Joint", (0.18, 0.19, 0.22), roughness=0.6, metallic=0.5)
    visor = material("Visor", (0.05, 0.6, 0.9), roughness=0.2, emission=(0.1, 0.8, 1.0))
    body = Body([shell, accent, joint, visor], [b[0] for b in bones])

    def part(bone, position):
        body.offset = Vector((position[0], position[1] - half, position[2]))
        return bone

    b = part("Torso", (0, 1.16, 0))
    body.box((0, 0, 0), (0.56, 0.52, 0.34), b, shell)
    body.box((0, -0.1, -0.175), (0.3, 0.16, 0.02), b, accent)
    b = part("Pelvis", (0, 0.84, 0))
    body.box((0, 0, 0), (0.42, 0.16, 0.28), b, joint)
    b = part("Head", (0, 1.62, 0))
    body.box((0, 0, 0), (0.36, 0.3, 0.32), b, shell)
    body.box((0, 0.03, -0.165), (0.28, 0.09, 0.02), b, visor)
    body.limb((0, 0.15, 0), (0, 0.27, 0), 0.015, 0.015, b, joint)
    body.ellipsoid((0, 0.3, 0), (0.04, 0.04, 0.04), b, accent)
    for s, side in ((1, "L"), (-1, "R")):
        b = part("Arm" + side, (0.36 * s, 1.34, 0))
        body.ellipsoid((0, 0, 0), (0.08, 0.08, 0.08), b, joint)
        body.limb((0.02 * s, -0.05, 0), (0.06 * s, -0.5, 0), 0.06, 0.05, b, shell)
        body.box((0.07 * s, -0.6, 0), (0.11, 0.12, 0.11), b, accent)
        b = part("Leg" + side, (0.12 * s, 0.8, 0))
        body.limb((0, 0, 0), (0, -0.6, 0), 0.08, 0.07, b, shell)
        body.box((0, -0.7, -0.04), (0.16, 0.1, 0.26), b, accent)
    body.to_object("Robot", arm)
    # Linear keys: it moves stiffly, as robots do.
    clips(arm, [("idle", robot_idle), ("walk_forward", lambda a, n: robot_walk(a, n, 1)),
                ("walk_backward", lambda a, n: robot_walk(a, n, -1)),
                ("jump", robot_jump), ("duck", robot_duck), ("die", robot_die)], "LINEAR")
    bpy.context.scene.frame_set(1)
    folder = os.path.join(out, "characters", "robot")
    os.makedirs(folder, exist_ok=True)
    export_glb(os.path.join(folder, "robot.glb"))
    with open(os.path.join(folder, "already_faces_away"), "w") as f:
        f.write("This model looks along -z: the player sees its back without a half turn.\n")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = os.path.abspath(argv[0] if argv else "assets/models")
    which = argv[1:] or ["chibi", "robot", "mixamo_default", "feet_first"]
    if "chibi" in which:
        make_chibi(out)
    if "robot" in which:
        make_robot(out)
    if "mixamo_default" in which:
        make_mixamo_default(out)
    if "feet_first" in which:
        make_feet_first(FEET_FIRST_FOLDER)


main()
