#version 120
// A function's polyline drawn over one batch quad of the segment records (x, y with y upwards,
// pixels): the line with its thickness and a soft glow, a fill below it that fades towards the
// bottom (bipolar: between the curve and the middle line, fading towards the middle), and the
// playing voice's position at feedback_x0 as a smooth scanner (a trail fading to the left), a
// hard scanner (a flat trail) or a vertical bar; with stereo a second one at feedback_x1. A
// looped function's trail that runs off the left edge comes back in at the right one.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform float time;
uniform float thickness;
uniform float glow_size;
uniform float fill_under_curve;
uniform float alpha_fill;
uniform vec4 color;
uniform float curve_feedback;
uniform float fill_feedback;
uniform float feedback_width;
uniform float feedback_x0;
uniform float feedback_x1;
uniform vec4 feedback_color;
uniform float feedback_type;
uniform float margin_bottom;
uniform float looped;
uniform float bipolar;
uniform float stereo;

float DistanceToSegment(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-6), 0.0, 1.0);
    return length(p - (a + ab * t));
}

// How much of the feedback effect of a voice at `at` lies at x (0 ... 1).
float FeedbackOf(float x, float at)
{
    if (feedback_type > 1.5)
        return 1.0 - smoothstep(0.0, 2.0, abs(x - at) - 1.0);
    if (x > at || x < at - feedback_width)
        return 0.0;
    if (feedback_type > 0.5)
        return 0.8;
    float share = 1.0 - (at - x) / max(feedback_width, 1.0);
    return share * share * (0.85 + 0.15 * sin(time * 6.0));
}

float FeedbackNear(float x, float at)
{
    float f = FeedbackOf(x, at);
    if (looped > 0.5)
        f = max(f, FeedbackOf(x - total_width, at));
    return f;
}

float FeedbackAt(float x)
{
    float f = FeedbackNear(x, feedback_x0);
    if (stereo > 0.5)
        f = max(f, FeedbackNear(x, feedback_x1));
    return f;
}

void main()
{
    vec2 p = vec2(offset_x + gl_TexCoord[0].x * width, gl_TexCoord[0].y * height);
    float nearest = 1e6;
    float curveY = -1.0;
    for (int i = 0; i < 63; ++i) {
        if (i + 1 >= nb_segments)
            break;
        vec2 a = vec2(segments[2 * i], segments[2 * i + 1]);
        vec2 b = vec2(segments[2 * i + 2], segments[2 * i + 3]);
        nearest = min(nearest, DistanceToSegment(p, a, b));
        if (p.x >= a.x && p.x < b.x)
            curveY = mix(a.y, b.y, (p.x - a.x) / max(b.x - a.x, 1e-6));
    }
    float halfWidth = thickness * 0.5;
    float line = 1.0 - smoothstep(halfWidth - 0.5, halfWidth + 0.5, nearest);
    float glow = glow_size > 0.0 ? 0.45 * exp(-max(nearest - halfWidth, 0.0) / glow_size) : 0.0;
    float fill = 0.0;
    if (bipolar > 0.5) {
        float middle = height * 0.5;
        if (fill_under_curve > 0.5 && curveY >= 0.0 && (p.y - middle) * (curveY - p.y) >= 0.0)
            fill = 0.25 * alpha_fill * (abs(p.y - middle) / max(abs(curveY - middle), 1.0));
    } else if (fill_under_curve > 0.5 && curveY >= 0.0 && p.y < curveY && p.y >= margin_bottom - 1.0) {
        fill = 0.25 * alpha_fill * (p.y / max(curveY, 1.0));
    }
    float feedback = FeedbackAt(p.x);
    vec3 lineColour = mix(color.rgb, feedback_color.rgb, curve_feedback * feedback * feedback_color.a);
    vec3 fillColour = mix(color.rgb, feedback_color.rgb, fill_feedback * feedback * feedback_color.a);
    float fillAlpha = fill * (1.0 + fill_feedback * feedback);
    float lineAlpha = max(line, glow * (1.0 - line));
    vec4 result = vec4(fillColour, fillAlpha);
    result = mix(result, vec4(lineColour, 1.0), lineAlpha);
    if (feedback_type > 1.5)
        result = mix(result, feedback_color, feedback * 0.6);
    result.a = max(result.a, max(fillAlpha, lineAlpha)) * color.a;
    gl_FragColor = result;
}
