#!/usr/bin/env python3
"""Writes the reference tables of the plane coordinate conversions with PROJ's
cs2cs (Debian package proj-bin): the Lambert conformal conic zone on GRS 80 in
US survey feet (also for longitudes given a turn or two away), its inverse,
and forward UTM on WGS 84 in metres. The zone is
given to PROJ with the library's own parameters converted to degrees.
Run from this folder: python3 make_projection_tables.py
"""
import math
from decimal import Decimal
import subprocess

LCC = ("+proj=lcc +lat_1={} +lat_2={} +lat_0={} +lon_0={} +x_0=200000 +y_0=200000"
       " +a=6378137 +es=0.006694380022900787 +units=us-ft +no_defs").format(
    *(repr(math.degrees(r)) for r in (0.31474104177631074, 0.321722358784288, 0.311250383272322,
                                     -1.1594803997415664)))
GEO = "+proj=longlat +a=6378137 +es=0.006694380022900787 +no_defs"
WGS = "+proj=longlat +ellps=WGS84 +no_defs"


def version():
    out = subprocess.run(["cs2cs"], capture_output=True, text=True)
    return (out.stdout + out.stderr).splitlines()[0].strip()


def cs2cs(args, points):
    text = "".join("{} {}\n".format(*p) for p in points)
    out = subprocess.run(["cs2cs", "-f", "%.10f"] + args, input=text, capture_output=True, text=True,
                         check=True).stdout
    return [tuple(line.split()[:2]) for line in out.splitlines()]


def write(name, note, columns, rows):
    with open(name, "w") as f:
        f.write("# Source: PROJ cs2cs ({}), written by make_projection_tables.py\n".format(version()))
        f.write("# " + note + "\n")
        f.write("# " + " ".join(columns) + "\n")
        for row in rows:
            f.write(" ".join(row) + "\n")


# longitude, latitude in degrees: the origin, points across the zone, a point
# west of the central meridian, and points far outside it.
geo = [("-66.43333333333334", "17.833333333333332"), ("-66", "18"), ("-67.27", "18.51"),
       ("-65.2", "17.7"), ("-64.6", "17.75"), ("-66.43333333333334", "18.2"), ("-70", "25"),
       ("-60", "10"), ("-80", "-5"), ("-66.5", "60")]
plane = cs2cs(GEO.split() + ["+to"] + LCC.split(), geo)
write("plane_forward.txt", "zone: " + LCC, ["longitude_deg", "latitude_deg", "easting_ft", "northing_ft"],
      [g + p for g, p in zip(geo, plane)])

# Longitudes given one or two turns away from the meridian they name, so that
# their difference from the central meridian lies outside -180 .. 180. PROJ
# converts the same meridian given inside that range (the longitude minus the
# whole turns); the table keeps the longitude as given.
CENTRAL = math.degrees(-1.1594803997415664)
turned = [("293.56666666666666", "17.833333333333332"), ("294", "18"), ("180", "0"), ("120", "10"),
          ("113.6", "18"), ("359.9", "45"), ("360", "18"), ("-250", "20"), ("-300", "30"),
          ("-359.5", "-10"), ("-700", "15"), ("653.5666666666667", "18.2")]
same = [(str(Decimal(lon) - 360 * round((float(lon) - CENTRAL) / 360)), lat) for lon, lat in turned]
write("plane_forward_turned.txt",
      "zone: " + LCC + "; PROJ was given the longitude minus its whole turns",
      ["longitude_deg", "latitude_deg", "easting_ft", "northing_ft"],
      [g + p for g, p in zip(turned, cs2cs(GEO.split() + ["+to"] + LCC.split(), same))])

# easting, northing in US survey feet to longitude, latitude in degrees; then
# the plane images (by PROJ) of points far round the globe, west of the
# antimeridian among them, whose longitudes lie half a turn from the central
# meridian or more.
grid = [("656166.6666666665", "656166.6666666665"), ("806731.38", "716865.52"), ("300000", "500000"),
        ("1000000", "900000"), ("0", "0"), ("2000000", "3000000")]
far = [("179.9", "18"), ("179.99", "10"), ("170", "30"), ("150", "18"), ("-179.9", "18"), ("-150", "5")]
grid += cs2cs(GEO.split() + ["+to"] + LCC.split(), far)
inverse = cs2cs(LCC.split() + ["+to"] + GEO.split(), grid)
write("plane_inverse.txt", "zone: " + LCC, ["easting_ft", "northing_ft", "longitude_deg", "latitude_deg"],
      [g + p for g, p in zip(grid, inverse)])

# UTM: central meridians and up to 1.5 degrees either side of them, both
# hemispheres; the zone follows from the longitude.
utm_points = [("-63.8", "18"), ("-63", "18"), ("-64", "45.5"), ("-64.5", "70"), ("3", "0"),
              ("2.2", "51.5"), ("151.7", "-33.9"), ("-46.4", "-0.5"), ("-177.5", "-60"), ("-61.6", "1")]
rows = []
for lon, lat in utm_points:
    zone = int(math.floor(float(lon) / 6) + 31)
    south = " +south" if float(lat) < 0 else ""
    utm = "+proj=utm +zone={} +ellps=WGS84 +units=m +no_defs{}".format(zone, south)
    rows.append((lon, lat) + cs2cs(WGS.split() + ["+to"] + utm.split(), [(lon, lat)])[0])
write("utm_forward.txt", "+proj=utm +ellps=WGS84 with the zone of each longitude (+south below the equator)",
      ["longitude_deg", "latitude_deg", "easting_m", "northing_m"], rows)
