# The writer of the later stages' scripts: data/STAGE2.SRT (and on) are
# made by it from wave templates on a timeline, with the boss and its phases
# at the end. The scripts it writes are committed; run it again after a
# change and check what it wrote:
#   python3 tools/stage-writer/campaign_stages.py data
import os
import sys
OUT = sys.argv[1] if len(sys.argv) > 1 else 'data'

SHARED = {4: 'ENEMY04.PIC', 7: 'ENEMY07.PIC', 8: 'ENEMY08.PIC', 12: 'ENEMY12.PIC', 15: 'ENEMY15.PIC'}
def pictures(n):
    return [SHARED.get(i, 'ENEMY%d%02d.PIC' % (n, i)) for i in range(1, 18)]

class Stage:
    def __init__(self, number, name, comment):
        self.number, self.name, self.comment = number, name, comment
        self.defs, self.keys, self.events = [], {}, []
        self.hpScale = 1.0  # every enemy's hit points, boss and all, scaled by this
    def define(self, text, note):
        if text not in self.keys:
            self.defs.append((text, note)); self.keys[text] = len(self.defs)
        return self.keys[text]
    def scaled(self, hp):
        return max(1, int(round(hp * self.hpScale)))
    def normal(self, note, pat, pic, hp, x0, y0, x1, y1, speed, layer='AIR', coin=0):
        hp = self.scaled(hp)
        return self.define('NORMAL, %d, %d, %d, %d, %d, %d, %d, %d, %s, %d' % (pat, pic, hp, x0, y0, x1, y1, speed, layer, coin), note)
    def trace(self, note, pat, pic, hp, pts, speeds, layer='AIR', coin=0):
        hp = self.scaled(hp)
        flat = ', '.join('%d, %d' % p for p in pts)
        sp = ', '.join(str(s) for s in speeds)
        return self.define('TRACE, %d, %d, %d, %d, %s, %s, %s, %d' % (pat, pic, hp, len(pts), flat, sp, layer, coin), note)
    def guided(self, note, pat, pic, hp, x, y, speed, layer='AIR', coin=0):
        hp = self.scaled(hp)
        return self.define('GUIDED, %d, %d, %d, %d, %d, %d, %s, %d' % (pat, pic, hp, x, y, speed, layer, coin), note)
    def at(self, frame, d):
        self.events.append((frame, 'ENEMY', d))
    def item(self, frame, k):
        self.events.append((frame, 'ITEM', k))
    def write(self, path, end, boss_frame):
        ev = sorted(self.events, key=lambda e: e[0])
        ev = [(-300, 'SCROLL', 1)] + ev + [(end, 'END', 0), (20000, 'SCROLL', 1)]
        L = ['Nadir Blaze Script File']
        for c in self.comment: L.append('/ ' + c)
        L += ['Stage Number, %d' % self.number, 'Stage Name, %s' % self.name, '/ enemy pictures: 4, 7, 8, 12 and 15 are the first stage\'s, launched by fire patterns 17 to 19']
        L.append('Count, 17'); L += pictures(self.number)
        L.append('/ enemy shot pictures'); L.append('Count, 17'); L += ['ESHOT%02d.PIC' % i for i in range(17)]
        L.append('/ enemy explosion frames'); L.append('Count, 5'); L.append('EBLAST1.PIC, EBLAST2.PIC, EBLAST3.PIC, EBLAST4.PIC, EBLAST5.PIC')
        L.append('/ background'); L.append('Count, 1'); L.append('BACK%d.PIC' % self.number)
        L.append('ENEMY'); L.append('Count, %d' % len(self.defs))
        L.append('/ number, movement, fire pattern, picture, hit points, path, layer, coin')
        for i, (text, note) in enumerate(self.defs):
            L.append('/ ' + note); L.append('%d, %s' % (i + 1, text))
        L.append('/ timetable: frame, event, parameter; the boss comes at frame %d' % boss_frame); L.append('/ END is not the last event, so the clock never wraps')
        L.append('Count, %d' % len(ev))
        for f, t, p in ev: L.append('%d, %s, %d' % (f, t, p))
        open(path, 'w', newline='\r\n' if False else '\n').write('\n'.join(L) + '\n')

def sway(x0, dx, y_hi, y_lo, rounds, exit_y):
    # The boss's path: down into view, then swaying and dipping, then away up.
    pts = [(x0, 0), (x0, y_hi)]
    for r in range(rounds):
        pts += [(x0, y_lo), (x0 - dx, y_lo), (x0 + dx, y_lo), (x0, y_lo), (x0, y_hi), (x0 - dx - 20, y_hi), (x0 + dx + 20, y_hi), (x0, y_hi)]
    pts.append((x0, exit_y))
    return pts

def boss(st, frame, core_pat, core_hp, turret_pat, turret_hp, x0, dx, y_hi, y_lo, rounds, size, offsets, turret_h, names):
    w, h = size
    pts = sway(x0, dx, y_hi, y_lo, rounds, -200 - h)
    speeds = [1] * (len(pts) - 1)
    d = st.trace(names[0] + ' (%d hit points); its turrets ride in its wells' % st.scaled(core_hp), core_pat, 16, core_hp, pts, speeds, 'AIR', 1)
    st.events.append((frame, 'BOSS', d))
    # Each turret rides at (across, down) from the boss's top left corner;
    # a third entry is a fire pattern of its own (a gun on the boss's keel).
    for k, place in enumerate(offsets):
        ox, oy = place[0], place[1]
        pat, side = (turret_pat, 'left' if k == 0 else 'right') if len(place) == 2 else (place[2], 'middle')
        tp = [(x + ox, 0 if y == 0 else y + oy) for (x, y) in pts]
        tp[-1] = (pts[-1][0] + ox, pts[-1][1] + oy)
        t = st.trace('%s: %s turret, %d rows below the boss\'s top' % (names[1], side, oy), pat, 17, turret_hp, tp, speeds, 'AIR', 0)
        st.at(frame, t)
    return len(pts)

# ---------------------------------------------------------------- stage 2
def stage2():
    st = Stage(2, 'Desert Canyons', ['Stage 2: over the desert canyons to the dam, where the sand crawler waits',
        'made with the asset builder\'s pictures; the music is STAGE2.MUS'])
    st.hpScale = float(os.environ.get('HP2', '0.8'))
    hp = lambda v: v
    # Fighters in columns and vees, rotorcraft crossing, buggies and gun pits on the ground.
    darts_l = st.normal('hornet veering left', 1, 1, 1, 140, 0, -40, 360, 3)
    darts_r = st.normal('hornet veering right', 1, 1, 1, 330, 0, 520, 360, 3)
    col = lambda x, h=2: st.normal('hornet in a column at %d' % x, 3, 1, h, x, 0, x, 480, 3)
    early_l = st.trace('raiders sweeping right, firing down', 1, 2, 2, [(20, 0), (160, 150), (340, 150), (460, 0)], [3, 3, 3])
    early_r = st.trace('raiders sweeping left, firing down', 1, 2, 2, [(450, 0), (310, 150), (130, 150), (10, 0)], [3, 3, 3])
    raider_l = st.trace('raiders sweeping right', 9, 2, 3, [(20, 0), (160, 150), (340, 150), (460, 0)], [3, 3, 3])
    raider_r = st.trace('raiders sweeping left', 9, 2, 3, [(450, 0), (310, 150), (130, 150), (10, 0)], [3, 3, 3])
    rotor = lambda x, h=6: st.trace('rotorcraft hovering at %d' % x, 8, 3, h, [(x, 0), (x, 110), (x, 130), (x + (120 if x < 250 else -120), 130), (x + (120 if x < 250 else -120), -60)], [2, 1, 1, 2], 'AIR', 1)
    chaser = lambda x, h=4: st.guided('sand hornet chasing from %d' % x, 12, 3, h, x, 0, 1)
    buggy = lambda x, h=6, p=2: st.trace('buggy at %d driving down the track' % x, p, 5, h, [(x, 0), (x, 220), (x + (-140 if x > 250 else 140), 320)], [1, 1], 'LAND')
    pit = lambda x, h=10: st.normal('gun pit at %d' % x, 6, 6, h, x, 0, x, 480, 1, 'LAND', 1)
    launcher = lambda x, h=14: st.normal('rocket pad at %d' % x, 15, 13, h, x, 0, x, 480, 1, 'LAND', 1)
    bomber = lambda x, h=22: st.trace('transport at %d' % x, 9, 9, h, [(x, 0), (x, 160), (x, -60)], [1, 1], 'AIR', 1)
    heavy = lambda x, h=30: st.trace('gunboat dipping in at %d' % x, 15, 10, h, [(x, 0), (x, 100), (x + 40, 120), (x, -80)], [1, 1, 1], 'AIR', 1)
    carrier = lambda h=30: st.trace('carrier from the left', 18, 11, h, [(-50, 60), (220, 60), (220, 110), (500, 110)], [1, 1, 1], 'AIR', 1)
    carrier2 = lambda h=30: st.trace('carrier from the right', 18, 14, h, [(500, 40), (220, 40), (220, 100), (-60, 100)], [1, 1, 1], 'AIR', 1)
    F = 0
    st.item(-150, 4)
    for i in range(5): st.at(F + 20 * i, darts_l)
    for i in range(5): st.at(F + 200 + 20 * i, darts_r)
    for i in range(4): st.at(F + 420 + 30 * i, early_l)
    st.item(560, 4)
    st.at(700, buggy(70, 6, 1)); st.at(760, buggy(400, 6, 1))
    for x in (120, 350):
        for i in range(3): st.at(880 + 30 * i + (0 if x < 200 else 15), col(x))
    st.at(1050, rotor(80)); st.item(1100, 0)
    for i in range(4): st.at(1200 + 30 * i, early_r)
    st.at(1300, pit(230))
    st.at(1560, bomber(360)); st.item(1600, 5)
    for i in range(6): st.at(1700 + 25 * i, darts_l if i % 2 else darts_r)
    st.at(1850, rotor(380)); st.at(1950, buggy(110, 6, 1))
    st.at(2050, heavy(200)); st.item(2150, 1)
    for i in range(4): st.at(2250 + 30 * i, raider_l)
    for i in range(4): st.at(2280 + 30 * i, raider_r)
    st.at(2300, chaser(60, 3)); st.at(2360, chaser(420, 3)); st.at(2400, pit(80)); st.at(2430, pit(380)); st.at(2500, launcher(230))
    st.at(2600, carrier()); st.item(2700, 3)
    for x in (60, 240, 420):
        for i in range(3): st.at(2850 + 25 * i + x // 10, col(x, 3))
    st.at(3000, chaser(100, 4)); st.at(3060, chaser(380, 4))
    st.at(3150, bomber(60, 26)); st.at(3200, bomber(380, 26)); st.item(3250, 0)
    st.at(3350, rotor(70, 8)); st.at(3400, rotor(390, 8))
    st.at(3500, buggy(80, 8)); st.at(3520, buggy(380, 8)); st.at(3600, launcher(120, 16)); st.at(3640, launcher(330, 16))
    st.at(3750, heavy(100, 36)); st.at(3800, heavy(300, 36)); st.item(3900, 4)
    for i in range(5): st.at(4000 + 20 * i, raider_l); st.at(4010 + 20 * i, raider_r)
    st.at(4200, carrier2()); st.at(4300, pit(150, 12)); st.at(4330, pit(320, 12)); st.item(4400, 1)
    for i in range(8): st.at(4500 + 18 * i, darts_l if i % 2 else darts_r)
    st.at(4700, rotor(230, 8))
    st.at(4850, bomber(200, 30)); st.item(4950, 0)
    st.at(5000, buggy(60, 10)); st.at(5040, buggy(400, 10)); st.at(5100, launcher(220, 18))
    for x in (100, 200, 300, 380):
        for i in range(3): st.at(5200 + 25 * i + x // 10, col(x, 3))
    st.item(5450, 5)
    st.at(5575, heavy(200, 40))
    for i in range(4): st.at(5700 + 30 * i, raider_l)
    st.at(5800, chaser(240, 6)); st.at(5880, rotor(90, 10)); st.item(6000, 0)
    st.item(6100, 4); st.item(6150, 1)
    # The boss: the sand crawler with a turret on each flank, at the dam.
    B = 6300
    st.events.append((B - 10, 'SCROLL', 0))
    boss(st, B, 17, 360, 5, 60, 150, 90, 20, 70, 5, (192, 144), [(24, 58), (140, 58)], 86, ['the sand crawler', 'the sand crawler\'s'])
    # Its phases: waves of escorts on a timer, energy and bombs between.
    st.item(B + 100, 0); st.item(B + 400, 1)
    for k, f in enumerate((B + 500, B + 900, B + 1300)):
        st.at(f, raider_l if k % 2 == 0 else raider_r); st.at(f + 30, raider_l if k % 2 == 0 else raider_r)
    st.item(B + 800, 0); st.at(B + 1100, chaser(60, 6)); st.at(B + 1130, chaser(420, 6))
    st.item(B + 1200, 4)
    end = B + 1750
    st.write(OUT + '/STAGE2.SRT', end, B)

# ---------------------------------------------------------------- stage 3
def stage3():
    st = Stage(3, 'Ocean Fleet', ['Stage 3: over the ocean, past islands and oil rigs, to the fleet and its battleship',
        'made with the asset builder\'s pictures; the music is STAGE3.MUS'])
    st.hpScale = float(os.environ.get('HP3', '2.2'))
    M = lambda v: int(round(v * 2.0))
    jet_l = st.normal('sea jet veering left', 1, 1, 1, 150, 0, -40, 380, 4)
    jet_r = st.normal('sea jet veering right', 1, 1, 1, 320, 0, 520, 380, 4)
    lance = lambda x, h=M(2): st.normal('lancer diving at %d' % x, 4, 2, h, x, 0, x, 480, 3)
    star_l = st.trace('star gunners sweeping right', 7, 2, M(3), [(-20, 40), (180, 120), (320, 120), (520, 40)], [3, 3, 3])
    plain_l = st.trace('gunners sweeping right', 1, 2, M(3), [(-20, 40), (180, 120), (320, 120), (520, 40)], [3, 3, 3])
    plain_r = st.trace('gunners sweeping left', 1, 2, M(3), [(500, 40), (300, 120), (160, 120), (-40, 40)], [3, 3, 3])
    star_r = st.trace('star gunners sweeping left', 7, 2, M(3), [(500, 40), (300, 120), (160, 120), (-40, 40)], [3, 3, 3])
    seaplane = lambda x, h=M(5): st.trace('seaplane circling at %d' % x, 16, 3, h, [(x, 0), (x, 120), (x + (100 if x < 250 else -100), 160), (x, 200), (x, -60)], [2, 2, 2, 2], 'AIR', 1)
    hunter = lambda x, h=M(4): st.guided('hunter jet chasing from %d' % x, 16, 1, h, x, 0, 1)
    boat = lambda x, h=M(6), p=10: st.trace('gunboat at %d' % x, p, 5, h, [(x, 0), (x, 200), (x + (-160 if x > 250 else 160), 300)], [1, 1], 'LAND')
    # Guns and decks on rafts: anchored at x, or cut loose and drifting with
    # the current to x1 by the time they reach the bottom.
    at_or_drifting = lambda what, x, x1: ('%s at %d' % (what, x)) if x1 is None else ('%s drifting from %d to %d' % (what, x, x1))
    rig_gun = lambda x, h=M(12), x1=None: st.normal(at_or_drifting('rig gun', x, x1), 14, 6, h, x, 0, x if x1 is None else x1, 480, 1, 'LAND', 1)
    launcher = lambda x, h=M(14), x1=None: st.normal(at_or_drifting('missile deck', x, x1), 13, 13, h, x, 0, x if x1 is None else x1, 480, 1, 'LAND', 1)
    bomber = lambda x, h=M(22): st.trace('patrol bomber at %d' % x, 1, 9, h, [(x, 0), (x, 150), (x, -60)], [1, 1], 'AIR', 1)
    cruiser = lambda x, h=M(40): st.trace('destroyer at %d' % x, 13, 10, h, [(x, 0), (x, 140), (x, -80)], [1, 1], 'LAND', 1)
    twin = lambda x, h=M(3): st.normal('twin gunner at %d' % x, 11, 1, h, x, 0, x + (60 if x < 250 else -60), 480, 4)
    ringer = lambda x, h=M(6): st.trace('ring gunner at %d' % x, 14, 9, h, [(x, 0), (x, 140), (x + (120 if x < 250 else -120), 200), (x + (120 if x < 250 else -120), -80)], [2, 1, 2])
    mines = lambda x, h=M(5): st.normal('mine layer at %d' % x, 6, 3, h, x, 0, x + (80 if x < 250 else -80), 480, 2)
    carrier = lambda h=M(24): st.trace('carrier from the left', 18, 11, h, [(-50, 50), (230, 50), (230, 100), (500, 100)], [2, 1, 2], 'AIR', 1)
    carrier2 = lambda h=M(50): st.trace('heavy carrier from the right', 19, 14, h, [(500, 40), (230, 40), (230, 90), (-60, 90)], [1, 1, 1], 'AIR', 1)
    st.item(-150, 4)
    for i in range(5): st.at(20 * i, jet_l)
    for i in range(5): st.at(200 + 20 * i, jet_r)
    for i in range(3): st.at(420 + 30 * i, star_l)
    st.item(550, 4)
    st.at(700, boat(80, M(6), 1)); st.at(760, boat(380, M(6), 1))
    st.at(880, jet_l); st.at(900, jet_l); st.at(920, jet_r); st.at(940, jet_r)
    st.at(1050, seaplane(80)); st.item(1100, 0)
    for i in range(3): st.at(1200 + 30 * i, star_r)
    st.at(1500, bomber(90)); st.at(1560, bomber(360)); st.item(1600, 5)
    for i in range(6): st.at(1700 + 25 * i, jet_l if i % 2 else jet_r)
    st.at(1850, seaplane(380)); st.at(1950, boat(110, M(6), 1)); st.at(2150, rig_gun(230, x1=60)); st.at(2200, lance(120)); st.at(2240, lance(350))
    st.at(2050, cruiser(200)); st.at(2100, star_l); st.at(2130, star_l); st.item(2150, 1)
    st.at(2250, twin(100)); st.at(2270, twin(380))
    st.at(2400, hunter(60)); st.at(2460, hunter(420)); st.at(2500, launcher(230, x1=400))
    st.at(2650, mines(100)); st.item(2700, 3)
    for i in range(4): st.at(2850 + 30 * i, star_l if i < 2 else plain_l); st.at(2865 + 30 * i, star_r if i < 2 else plain_r)
    st.at(3000, rig_gun(90, M(14))); st.at(3080, mines(240)); st.at(3030, rig_gun(370, M(14)))
    st.at(3150, bomber(60, M(26))); st.at(3200, bomber(380, M(26))); st.item(3250, 0)
    st.at(3350, seaplane(70, M(8))); st.at(3400, seaplane(390, M(8)))
    st.at(3500, boat(80, M(8))); st.at(3520, boat(380, M(8))); st.at(3600, launcher(120, M(16))); st.at(3650, ringer(330))
    st.at(3750, cruiser(100, M(40))); st.at(3780, hunter(400)); st.at(3800, hunter(60)); st.at(3820, star_r); st.at(3850, star_r); st.item(3900, 4)
    for x in (80, 200, 320, 420): st.at(4000 + x // 4, lance(x, M(3)))
    st.at(4200, carrier()); st.at(4300, twin(150)); st.item(4400, 1)
    for i in range(8): st.at(4500 + 18 * i, jet_l if i % 2 else jet_r)
    st.at(4620, mines(120)); st.at(4640, mines(360)); st.at(4650, hunter(60, M(5))); st.at(4700, seaplane(230, M(8)))
    st.at(4850, bomber(200, M(30))); st.at(4880, mines(380)); st.at(4920, mines(100)); st.item(4950, 0)
    st.at(5000, boat(60, M(10))); st.at(5040, boat(400, M(10))); st.at(5100, launcher(220, M(18)))
    for i in range(3): st.at(5200 + 30 * i, star_l)
    st.at(5350, cruiser(300, M(44))); st.at(5380, seaplane(60, M(8))); st.item(5450, 5)
    st.at(5550, rig_gun(150, M(16))); st.at(5600, rig_gun(330, M(16))); st.at(5620, ringer(100))
    for i in range(4): st.at(5700 + 30 * i, star_r)
    st.at(5650, carrier())
    st.at(5760, mines(60)); st.at(5780, mines(420)); st.at(5800, hunter(240, M(6))); st.at(5880, seaplane(90, M(10))); st.item(6000, 0)
    st.at(6100, hunter(100, M(5)))
    st.at(6300, bomber(100, M(30))); st.at(6350, bomber(340, M(30))); st.at(6400, ringer(380)); st.at(6450, mines(200)); st.item(6500, 4); st.item(6550, 1)
    st.item(6700, 0)
    # The boss: the battleship, its two gun turrets ahead of its bridge.
    B = 6900
    st.events.append((B - 10, 'SCROLL', 0))
    boss(st, B, 14, 450, 11, 80, 160, 100, 10, 50, 3, (170, 200), [(30, 104), (112, 104), (71, 100, 17)], 96, ['the battleship', 'the battleship\'s'])
    st.item(B + 100, 0); st.item(B + 400, 1)
    for k, f in enumerate((B + 500, B + 900, B + 1300)):
        st.at(f, jet_l if k % 2 == 0 else jet_r); st.at(f + 20, jet_l if k % 2 == 0 else jet_r); st.at(f + 40, twin(100 if k % 2 else 380))
    st.item(B + 550, 0); st.item(B + 800, 0); st.item(B + 1000, 0); st.at(B + 1100, hunter(60, M(6))); st.at(B + 700, mines(60)); st.at(B + 720, mines(420))
    st.item(B + 1200, 4)
    st.write(OUT + '/STAGE3.SRT', B + 1750, B)

# ---------------------------------------------------------------- stage 4
def stage4():
    st = Stage(4, 'Night Fortress', ['Stage 4: over the mountains by night to the fortress, where the citadel engine rises',
        'made with the asset builder\'s pictures; the music is STAGE4.MUS'])
    st.hpScale = float(os.environ.get('HP4', '1.15'))
    M = lambda v: int(round(v * 1.6))
    bat_l = st.normal('night fighter veering left', 3, 1, 1, 150, 0, -40, 380, 4)
    bat_r = st.normal('night fighter veering right', 3, 1, 1, 320, 0, 520, 380, 4)
    first_l = st.normal('night fighter of the first flight, veering left', 1, 1, 1, 150, 0, -40, 380, 4)
    first_r = st.normal('night fighter of the first flight, veering right', 1, 1, 1, 320, 0, 520, 380, 4)
    col3 = lambda x, h=M(2): st.normal('raider diving in a column at %d' % x, 3, 2, h, x, 0, x, 480, 3)
    col = lambda x, h=M(2): st.normal('raider in a column at %d' % x, 2, 2, h, x, 0, x, 480, 3)
    weave_l = st.trace('raiders weaving right', 10, 2, M(3), [(-20, 60), (160, 140), (330, 60), (520, 140)], [3, 3, 3])
    weave_r = st.trace('raiders weaving left', 10, 2, M(3), [(500, 60), (320, 140), (150, 60), (-40, 140)], [3, 3, 3])
    gyro = lambda x, h=M(6): st.trace('gyrocopter hovering at %d' % x, 7, 3, h, [(x, 0), (x, 110), (x, 130), (x + (120 if x < 250 else -120), 130), (x + (120 if x < 250 else -120), -60)], [2, 1, 1, 2], 'AIR', 1)
    stalker = lambda x, h=M(4): st.guided('stalker chasing from %d' % x, 10, 3, h, x, 0, 1)
    tank = lambda x, h=M(6), p=12: st.trace('tank at %d climbing the road' % x, p, 5, h, [(x, 0), (x, 220), (x + (-140 if x > 250 else 140), 320)], [1, 1], 'LAND')
    bastion = lambda x, h=M(12): st.normal('bastion gun at %d' % x, 4, 6, h, x, 0, x, 480, 1, 'LAND', 1)
    launcher = lambda x, h=M(14): st.normal('rocket battery at %d' % x, 15, 13, h, x, 0, x, 480, 1, 'LAND', 1)
    bomber = lambda x, h=M(22): st.trace('night bomber at %d' % x, 9, 9, h, [(x, 0), (x, 160), (x, -60)], [1, 1], 'AIR', 1)
    heavy = lambda x, h=M(30): st.trace('gun barge at %d' % x, 11, 10, h, [(x, 0), (x, 90), (x + 40, 110), (x, -80)], [1, 1, 1], 'AIR', 1)
    ringer = lambda x, h=M(8): st.trace('ring gunner at %d' % x, 14, 1, h, [(x, 0), (x, 150), (x - 100, 220), (x + 100, 300), (x, 480)], [2, 1, 1, 2])
    shell = lambda x, h=M(16): st.normal('mortar at %d' % x, 13, 13, h, x, 0, x, 480, 1, 'LAND', 1)
    carrier = lambda h=M(30): st.trace('carrier from the left', 18, 11, h, [(-50, 60), (220, 60), (220, 110), (500, 110)], [2, 1, 2], 'AIR', 1)
    hive = lambda h=M(55): st.trace('hive carrier from the right', 19, 14, h, [(500, 40), (220, 40), (220, 100), (-60, 100)], [1, 1, 1], 'AIR', 1)
    st.item(-150, 4)
    for i in range(5): st.at(20 * i, first_l)
    for i in range(5): st.at(200 + 20 * i, first_r)
    for i in range(3): st.at(420 + 30 * i, weave_l)
    st.item(560, 4)
    st.at(700, tank(70, M(6), 1)); st.at(760, tank(400, M(6), 1))
    for x in (120, 350):
        for i in range(3): st.at(880 + 30 * i + (0 if x < 200 else 15), col3(x))
    st.at(1050, gyro(80)); st.item(1100, 0)
    for i in range(3): st.at(1200 + 30 * i, weave_r)
    st.at(1560, bomber(360)); st.item(1600, 5)
    for i in range(6): st.at(1700 + 25 * i, first_l if i % 2 else first_r)
    st.at(1850, gyro(380)); st.at(1950, tank(110, M(6), 1)); st.at(2150, bastion(230))
    st.at(2050, heavy(200)); st.item(2150, 1)
    st.at(2250, ringer(230)); st.at(2330, stalker(420)); st.at(2400, bastion(80)); st.at(2430, bastion(380)); st.at(2500, launcher(230))
    st.at(2600, bomber(120, M(24))); st.item(2700, 3)
    for x in (60, 240, 420):
        for i in range(3): st.at(2850 + 25 * i + x // 10, col(x, M(3)))
    st.at(3030, stalker(100, M(4)))
    st.at(3150, bomber(60, M(26))); st.at(3200, bomber(380, M(26))); st.item(3250, 0)
    st.at(3350, gyro(70, M(8))); st.at(3400, gyro(390, M(8)))
    st.at(3500, tank(80, M(8))); st.at(3520, tank(380, M(8))); st.at(3600, shell(120)); st.at(3640, shell(330))
    st.at(3750, heavy(100, M(36))); st.at(3800, ringer(300)); st.item(3900, 4)
    for i in range(4): st.at(4000 + 25 * i, weave_l); st.at(4010 + 25 * i, weave_r)
    st.at(4200, hive()); st.at(4300, bastion(150, M(12))); st.at(4330, bastion(320, M(12))); st.item(4400, 1)
    for i in range(8): st.at(4500 + 18 * i, bat_l if i % 2 else bat_r)
    st.at(4650, stalker(60, M(5))); st.at(4700, gyro(230, M(8)))
    st.at(4850, bomber(200, M(30))); st.item(4950, 0)
    st.at(5000, tank(60, M(10))); st.at(5040, tank(400, M(10))); st.at(5100, launcher(220, M(18)))
    for x in (100, 200, 300, 380):
        for i in range(2): st.at(5200 + 25 * i + x // 10, col(x, M(3)))
    st.at(5350, carrier()); st.item(5450, 5)
    st.at(5575, heavy(200, M(40))); st.at(5650, ringer(120))
    st.at(5800, stalker(240, M(6)))
    for i in range(3): st.at(5950 + 30 * i, weave_l)
    st.item(6000, 0)
    st.at(6100, shell(80, M(18))); st.at(6140, shell(380, M(18)))
    st.at(6250, heavy(300, M(36))); st.item(6350, 4)
    for i in range(6): st.at(6500 + 20 * i, bat_l if i % 2 else bat_r)
    st.at(6700, bomber(100, M(30))); st.at(6750, bomber(340, M(30))); st.item(6900, 0); st.item(7000, 1)
    st.at(7100, ringer(230)); st.item(7300, 4)
    # The boss: the citadel engine rises from the fortress, turrets under its wings.
    B = 7500
    st.events.append((B - 10, 'SCROLL', 0))
    boss(st, B, 17, 480, 5, 60, 150, 90, 20, 70, 2, (200, 150), [(30, 64), (142, 64), (86, 112, 17)], 86, ['the citadel engine', 'the citadel engine\'s'])
    st.item(B + 100, 0); st.item(B + 400, 1)
    for k, f in enumerate((B + 500, B + 900, B + 1300)):
        st.at(f, weave_l if k % 2 == 0 else weave_r); st.at(f + 30, weave_l if k % 2 == 0 else weave_r)
    st.item(B + 800, 0); st.at(B + 1100, stalker(60, M(6)))
    st.item(B + 600, 0); st.item(B + 1200, 4)
    st.write(OUT + '/STAGE4.SRT', B + 1750, B)

stage2()
stage3()
stage4()
