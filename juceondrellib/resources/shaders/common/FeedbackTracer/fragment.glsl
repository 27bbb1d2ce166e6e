#version 120
// A feedback history drawn over one batch quad of its vertex records (x in pixels, y as
// (2 v' - 1) * (height - 2 m) + m with v' the value's share of the height and m the line margin,
// so that row (y + height - m) / 2 lines up with the graduations painted beside it).
// The curve with its thickness and glow; white_right brightens it towards the newest (right)
// end, curve_gradient_opacity fades it towards the oldest; fill_with_alpha fills between the
// curve and the baseline (the middle when bipolar, else the bottom), fill_gradient_opacity
// fades that fill towards the baseline; pulse breathes the glow with time.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform float time;
uniform float thickness;
uniform float glow_size;
uniform float line_margin;
uniform int white_right;
uniform int curve_gradient_opacity;
uniform int fill_with_alpha;
uniform int fill_gradient_opacity;
uniform int pulse;
uniform int bipolar;
uniform vec4 color;

float Row(float y)
{
    return (y + height - line_margin) * 0.5;
}

float DistanceToSegment(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-6), 0.0, 1.0);
    return length(p - (a + ab * t));
}

void main()
{
    vec2 p = vec2(offset_x + gl_TexCoord[0].x * width, gl_TexCoord[0].y * height);
    float nearest = 1e6;
    float curveY = -1e6;
    for (int i = 0; i < 63; ++i) {
        if (i + 1 >= nb_segments)
            break;
        vec2 a = vec2(segments[2 * i], Row(segments[2 * i + 1]));
        vec2 b = vec2(segments[2 * i + 2], Row(segments[2 * i + 3]));
        nearest = min(nearest, DistanceToSegment(p, a, b));
        if (p.x >= a.x && p.x < b.x)
            curveY = mix(a.y, b.y, (p.x - a.x) / max(b.x - a.x, 1e-6));
    }
    float share = clamp(p.x / max(total_width, 1.0), 0.0, 1.0);
    float halfWidth = thickness * 0.5;
    float line = 1.0 - smoothstep(halfWidth - 0.5, halfWidth + 0.5, nearest);
    float breathe = pulse != 0 ? 0.75 + 0.25 * sin(time * 3.0) : 1.0;
    float glow = glow_size > 0.0 ? 0.45 * breathe * exp(-max(nearest - halfWidth, 0.0) / glow_size) : 0.0;
    float baseline = bipolar != 0 ? height * 0.5 : line_margin;
    float fill = 0.0;
    if (fill_with_alpha != 0 && curveY > -1e5) {
        float low = min(baseline, curveY);
        float high = max(baseline, curveY);
        if (p.y >= low && p.y <= high) {
            fill = 0.3;
            if (fill_gradient_opacity != 0)
                fill *= abs(p.y - baseline) / max(high - low, 1.0);
        }
    }
    vec3 lineColour = color.rgb;
    if (white_right != 0)
        lineColour = mix(lineColour, vec3(1.0), 0.5 * share * share * line);
    float curveAlpha = curve_gradient_opacity != 0 ? share : 1.0;
    float lineAlpha = max(line, glow * (1.0 - line)) * curveAlpha;
    vec4 result = vec4(color.rgb, fill);
    result = mix(result, vec4(lineColour, 1.0), lineAlpha);
    result.a = max(fill, lineAlpha) * color.a;
    gl_FragColor = result;
}
