#version 120
// The texture on unit 0 as it is: its colours are already premultiplied.
uniform sampler2D texture0;

void main()
{
    gl_FragColor = texture2D(texture0, gl_TexCoord[0].st);
}
