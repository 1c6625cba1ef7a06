// Ball surface: a glossy coloured body, the number texture printed on its front and back (in object space,
// projected along the object's z axis), a soft rim light, and a grey-out below a world height.
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec3 v_ObjectPos;
in vec3 v_ObjectNormal;
in vec4 v_Color;
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform sampler2D _NumberTex;
uniform float _NumberSize;
uniform float _Glossiness;
uniform float _Rim;
uniform float _DeathHint;
uniform float _GreyScaleEnabled;
uniform float _GreyScaleWorldPosY;
uniform float _GreyScaleBlend;

vec4 NumberAt(vec3 p, vec3 n) {
    // Front (object -z, towards an unturned camera) reads left to right; the back is mirrored so that it reads
    // the right way once the ball has turned round.
    float side = p.z <= 0.0 ? 1.0 : -1.0;
    vec2 uv = vec2(p.x * side, p.y) / _NumberSize + 0.5;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return vec4(0.0);
    vec4 t = texture(_NumberTex, uv);
    // Fade where the surface turns sideways, so the print does not smear along the flanks.
    t.a *= smoothstep(0.25, 0.55, abs(n.z));
    return t;
}

void main() {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-tf_LightDir);
    vec3 v = normalize(tf_CameraPos - v_WorldPos);
    vec3 h = normalize(l + v);

    vec3 base = _Color.rgb * v_Color.rgb;
    // Half-Lambert with a tinted shadow side: bright, toy-like shading that keeps the colour in the shade.
    float ndl = dot(n, l);
    float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    vec3 shade = mix(_ShadeColor.rgb * base, base, smoothstep(0.0, 1.0, wrap));
    vec3 color = shade * (tf_Ambient + tf_LightColor * 0.75);

    vec4 number = NumberAt(v_ObjectPos, normalize(v_ObjectNormal));
    color = mix(color, number.rgb * (0.55 + 0.45 * wrap) * (tf_Ambient + tf_LightColor * 0.75), number.a);

    // The death-hint clip pulses this: the ball glows red while it sits in the dead area.
    color = mix(color, vec3(1.0, 0.28, 0.22), clamp(_DeathHint, 0.0, 1.0) * 0.45);

    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), mix(16.0, 160.0, gloss)) * gloss : 0.0;
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    color += tf_LightColor * spec * 0.9 + (base * 0.5 + 0.5) * fresnel * _Rim;

    if (_GreyScaleEnabled > 0.5) {
        float below = 1.0 - smoothstep(_GreyScaleWorldPosY - _GreyScaleBlend, _GreyScaleWorldPosY + _GreyScaleBlend,
                                       v_WorldPos.y);
        float grey = dot(color, vec3(0.299, 0.587, 0.114));
        color = mix(color, vec3(grey) * 0.75, below);
    }
    tf_FragColor = vec4(color, _Color.a * v_Color.a);
}
