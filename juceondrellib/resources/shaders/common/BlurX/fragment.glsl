#version 120
// A one-dimensional motion blur of texture unit 0 along x: the average of
// the texels within "blurSize" pixels. With "bloom" on, the brightest texel
// of the window lifts the average a little, so highlights smear into light.
uniform sampler2D texture0;
uniform float width;
uniform float blurSize;
uniform float bloom;

const int kMaxRadius = 48;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 texel = vec2(1.0, 0.0) / max(width, 1.0);
    int radius = int(clamp(floor(blurSize), 0.0, float(kMaxRadius)));
    vec4 sum = vec4(0.0);
    vec4 brightest = vec4(0.0);
    float count = 0.0;
    for (int i = -kMaxRadius; i <= kMaxRadius; ++i) {
        if (i < -radius || i > radius)
            continue;
        vec4 texelColour = texture2D(texture0, uv + texel * float(i));
        sum += texelColour;
        brightest = max(brightest, texelColour);
        count += 1.0;
    }
    vec4 average = sum / count;
    gl_FragColor = mix(average, max(average, brightest * 0.9), 0.25 * clamp(bloom, 0.0, 1.0)) * gl_Color;
}
