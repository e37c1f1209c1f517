# The writer of the later stages' scripts: data/STAGE2.SRT (and on) are
# made by it from wave templates on a timeline, with the boss and its phases
# at the end. The scripts it writes are committed; run it again after a
# change and check what it wrote:
#   python3 tools/stage-writer/campaign_stages.py data
import sys
OUT = sys.argv[1] if len(sys.argv) > 1 else 'data'

SHARED = {4: 'ENEMY04.PIC', 7: 'ENEMY07.PIC', 8: 'ENEMY08.PIC', 12: 'ENEMY12.PIC', 15: 'ENEMY15.PIC'}
def pictures(n):
    return [SHARED.get(i, 'ENEMY%d%02d.PIC' % (n, i)) for i in range(1, 18)]

class Stage:
    def __init__(self, number, name, comment):
        self.number, self.name, self.comment = number, name, comment
        self.defs, self.keys, self.events = [], {}, []
    def define(self, text, note):
        if text not in self.keys:
            self.defs.append((text, note)); self.keys[text] = len(self.defs)
        return self.keys[text]
    def normal(self, note, pat, pic, hp, x0, y0, x1, y1, speed, layer='AIR', coin=0):
        return self.define('NORMAL, %d, %d, %d, %d, %d, %d, %d, %d, %s, %d' % (pat, pic, hp, x0, y0, x1, y1, speed, layer, coin), note)
    def trace(self, note, pat, pic, hp, pts, speeds, layer='AIR', coin=0):
        flat = ', '.join('%d, %d' % p for p in pts)
        sp = ', '.join(str(s) for s in speeds)
        return self.define('TRACE, %d, %d, %d, %d, %s, %s, %s, %d' % (pat, pic, hp, len(pts), flat, sp, layer, coin), note)
    def guided(self, note, pat, pic, hp, x, y, speed, layer='AIR', coin=0):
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
    d = st.trace(names[0] + ' (%d hit points); its turrets ride in its wells' % core_hp, core_pat, 16, core_hp, pts, speeds, 'AIR', 1)
    st.events.append((frame, 'BOSS', d))
    for k, (ox, oy) in enumerate(offsets):
        tp = [(x + ox, 0 if y == 0 else y + oy) for (x, y) in pts]
        tp[-1] = (pts[-1][0] + ox, pts[-1][1] + oy)
        t = st.trace('%s: %s turret, %d rows below the boss\'s top' % (names[1], 'left' if k == 0 else 'right', oy), turret_pat, 17, turret_hp, tp, speeds, 'AIR', 0)
        st.at(frame, t)
    return len(pts)

# ---------------------------------------------------------------- stage 2
def stage2():
    st = Stage(2, 'Desert Canyons', ['Stage 2: over the desert canyons to the dam, where the sand crawler waits',
        'made with the asset builder\'s pictures; the music is STAGE2.MUS'])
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
    carrier = lambda h=50: st.trace('carrier from the left', 18, 11, h, [(-50, 60), (220, 60), (220, 110), (500, 110)], [1, 1, 1], 'AIR', 1)
    carrier2 = lambda h=50: st.trace('carrier from the right', 18, 14, h, [(500, 40), (220, 40), (220, 100), (-60, 100)], [1, 1, 1], 'AIR', 1)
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
    st.at(4650, chaser(60, 5)); st.at(4700, rotor(230, 8))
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
    boss(st, B, 17, 360, 6, 60, 150, 90, 20, 70, 5, (192, 144), [(24, 58), (140, 58)], 86, ['the sand crawler', 'the sand crawler\'s'])
    # Its phases: waves of escorts on a timer, energy and bombs between.
    st.item(B + 100, 0); st.item(B + 400, 1)
    for k, f in enumerate((B + 500, B + 900, B + 1300)):
        st.at(f, raider_l if k % 2 == 0 else raider_r); st.at(f + 30, raider_l if k % 2 == 0 else raider_r)
    st.item(B + 800, 0); st.at(B + 1100, chaser(60, 6)); st.at(B + 1130, chaser(420, 6))
    st.item(B + 1200, 4)
    end = B + 1750
    st.write(OUT + '/STAGE2.SRT', end, B)

stage2()
