// Geographic coordinates to and from the plane coordinates of one Lambert
// conformal conic zone on the GRS 80 ellipsoid (two standard parallels,
// 18 deg 02' and 18 deg 26', origin 17 deg 50' N 66 deg 26' W, false easting
// and northing 200 000 m), with easting and northing in US survey feet.
// Angles are radians; longitudes west of Greenwich are negative.
#pragma once

// Forward conversion; returns 1. The longitude may lie any number of turns
// away: its difference from the central meridian is taken into [-pi, pi).
int GeographicToStatePlane(double longitude, double latitude, double& easting, double& northing);

// Inverse conversion, latitude by fixed-point iteration, longitude in
// [-pi, pi); returns 1.
int StatePlaneToGeographic(double easting, double northing, double& longitude, double& latitude);

// Forward Universal Transverse Mercator on WGS 84 (the zone follows from the
// longitude), easting and northing in metres; returns 1.
int GeographicToUtm(double longitude, double latitude, double& easting, double& northing);
