#version 120
// A Gaussian convolution of the source texture along x: the kernel reaches
// three standard deviations ("sigma", in pixels) on each side; the sum is
// scaled by "glowMultiplier" (1 blurs, more makes the drawing glow).
uniform sampler2D sourceTexture;
uniform float width;
uniform float sigma;
uniform float glowMultiplier;

const int kMaxRadius = 64;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    if (sigma <= 0.0) {
        gl_FragColor = texture2D(sourceTexture, uv) * glowMultiplier;
        return;
    }
    vec2 texel = vec2(1.0, 0.0) / max(width, 1.0);
    int radius = int(min(ceil(sigma * 3.0), float(kMaxRadius)));
    float twoSigmaSquared = 2.0 * sigma * sigma;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -kMaxRadius; i <= kMaxRadius; ++i) {
        if (i < -radius || i > radius)
            continue;
        float offset = float(i);
        float weight = exp(-(offset * offset) / twoSigmaSquared);
        sum += texture2D(sourceTexture, uv + texel * offset) * weight;
        total += weight;
    }
    gl_FragColor = sum / total * glowMultiplier;
}
