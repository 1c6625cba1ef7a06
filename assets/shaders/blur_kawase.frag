// Kawase blur in one pass: rings of four diagonal taps at growing distances, each tap landing between texels so
// the bilinear filter averages four of them. _BlurValue scales the distances; 0 returns the image untouched.
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _BlurValue;

vec4 Ring(vec2 texel, float distance) {
    vec2 d = texel * distance;
    return texture(_MainTex, v_UV + vec2(-d.x, -d.y)) + texture(_MainTex, v_UV + vec2(d.x, -d.y)) +
           texture(_MainTex, v_UV + vec2(-d.x, d.y)) + texture(_MainTex, v_UV + vec2(d.x, d.y));
}

void main() {
    float blur = max(_BlurValue, 0.0);
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    sum += Ring(texel, blur * 0.5);
    sum += Ring(texel, blur * 1.5);
    sum += Ring(texel, blur * 2.5);
    sum += Ring(texel, blur * 3.5);
    tf_FragColor = sum / 17.0;
}
